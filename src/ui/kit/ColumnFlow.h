// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace kavrim::ui {

// The controls of a dialog's content (a panel in a scroll area), in the one column they were built
// in or flowed into two columns side by side, so that a wide low place shows them all. The content
// is cut into blocks where no control spans the cut (a row, a group box with what it frames, a
// button); a block of texts alone (a heading) stays with the block under it. A group box that
// frames everything frames both columns.
class ColumnFlow {
  public:
    // `content` has its controls built and placed by its DialogLayout.
    explicit ColumnFlow(QWidget* content);

    // The content's size with 1 or 2 columns; the one-column size where it cannot be cut.
    QSize Size(int columns) const;
    bool CanFlow() const { return split_ > 0; }
    int Columns() const { return columns_; }
    QWidget* Content() const { return content_; }
    // Puts the controls in 1 or 2 columns and gives the content that size.
    void Apply(int columns);

  private:
    struct Placed {
        QPointer<QWidget> control;
        QRect place;
        int block = -1;
        bool frame = false;  // grows over both columns
    };

    void FindSplit();

    QWidget* content_;
    std::vector<Placed> placed_;
    QSize oneColumn_;
    QSize twoColumns_;
    int split_ = 0;  // the first block of the second column; 0 when there is no second column
    QPoint shift_;   // how far the second column's controls move
    int columns_ = 1;
};

}  // namespace kavrim::ui
