// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTableView>

#include "ui/kit/GridTraits.h"

namespace kavrim::ui {

// The look the grid kit's lists share: rows of a fixed height from the font and a margin factor
// (a list of many thousand rows never measures its rows), no row header, left-aligned column
// titles, sorting by a click on the title of a sortable column (a second click reverses it),
// and a text drawn in the middle while the list has no rows.
class ListView : public QTableView {
    Q_OBJECT

  public:
    explicit ListView(QWidget* parent = nullptr);

    // Drawn in the middle of the list while it has no rows.
    void SetEmptyText(const QString& text);
    const QString& EmptyText() const { return emptyText_; }

    // Row height as a factor of the font's line height.
    void SetCellMargin(double factor);

    // The width inside the frame that columns share, for widths given as shares of it.
    int ClientWidth() const;
    int ScrollBarWidth() const;

    // Sorts as a click on the header of a sortable column does; other columns are ignored.
    void SortBy(int column, Qt::SortOrder order);

  protected:
    // The model's sorting, as the list knows it.
    virtual bool Sortable(int column) const = 0;
    // -1 while the rows are in the order they were added.
    virtual int SortedColumn() const = 0;
    virtual Qt::SortOrder SortedOrder() const = 0;
    virtual int Rows() const = 0;

    // Shows the model's sorting on the header, after the model changed it.
    void ShowSortIndicator();
    // A column's width, or its stretching over what the others leave.
    void ApplyColumnWidth(int column, const GridColumn& traits);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void OnHeaderClicked(int section);
    void ApplyRowHeight();

    QString emptyText_;
    double cellMargin_ = 1.2;
};

}  // namespace kavrim::ui
