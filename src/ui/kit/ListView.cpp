// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ListView.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <cmath>

namespace kavrim::ui {

ListView::ListView(QWidget* parent) : QTableView(parent) {
    setWordWrap(false);
    setCornerButtonEnabled(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Keeps the header's own minimum from holding rows above the height computed in
    // ApplyRowHeight.
    verticalHeader()->setMinimumSectionSize(1);
    ApplyRowHeight();

    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListView::OnHeaderClicked);
}

// The frame is left out, but a visible vertical scroll bar is still counted in this width.
int ListView::ClientWidth() const {
    return contentsRect().width();
}

int ListView::ScrollBarWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void ListView::SetEmptyText(const QString& text) {
    if (text != emptyText_) {
        emptyText_ = text;
        viewport()->update();
    }
}

void ListView::SetCellMargin(double factor) {
    cellMargin_ = factor;
    ApplyRowHeight();
}

void ListView::ApplyRowHeight() {
    // A little room above and below the text for the frames of the in-place editors.
    constexpr int kEditorFrame = 4;
    // Rounding up keeps the text from being cut: a font height of 16 with a margin factor of 1.3
    // gives 20.8, so 21, and 25 with the frame.
    const int height =
        static_cast<int>(std::ceil(fontMetrics().height() * cellMargin_)) + kEditorFrame;
    verticalHeader()->setDefaultSectionSize(height);
}

void ListView::SortBy(int column, Qt::SortOrder order) {
    if (Sortable(column) && model() != nullptr) {
        model()->sort(column, order);
    }
    ShowSortIndicator();
}

void ListView::OnHeaderClicked(int section) {
    if (Sortable(section)) {
        // Repeated clicks on one column alternate ascending and descending; a click on a different
        // column starts with ascending.
        const bool flip = section == SortedColumn() && SortedOrder() == Qt::AscendingOrder;
        SortBy(section, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else {
        // The header moved its indicator to the clicked section; it goes back.
        ShowSortIndicator();
    }
}

void ListView::ShowSortIndicator() {
    QHeaderView* header = horizontalHeader();
    // Setting the indicator emits a header signal; blocking it keeps a mere display update from
    // setting off a sort in whatever is connected.
    const QSignalBlocker quiet(header);
    header->setSortIndicatorShown(SortedColumn() >= 0);
    header->setSortIndicator(SortedColumn(), SortedOrder());
}

void ListView::ApplyColumnWidth(int column, const GridColumn& traits) {
    QHeaderView* header = horizontalHeader();
    // The column must already exist in the header, so a model has to be set first. A stretching
    // section gets its width from the header, which is why traits.width applies only to the
    // others.
    header->setSectionResizeMode(column,
                                 traits.stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!traits.stretch) {
        header->resizeSection(column, traits.width);
    }
}

void ListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (Rows() > 0 || emptyText_.isEmpty()) {
        return;
    }
    // A scroll area's content is drawn on its viewport, so the painter opens there, after the base
    // class has painted the empty table.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, 0, -margin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}

void ListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Row height derives from the font metrics and would otherwise keep the value of the previous
    // font.
    if (event->type() == QEvent::FontChange) {
        ApplyRowHeight();
    }
}

}  // namespace kavrim::ui
