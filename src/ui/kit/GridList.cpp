#include "ui/kit/GridList.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "ui/kit/GridDelegate.h"

namespace kavrim::ui {

GridList::GridList(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(*model_, this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    // Fixed row heights: a list of many thousand rows never measures its rows.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    ApplyRowHeight();

    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridList::OnHeaderClicked);
}

GridList::~GridList() = default;

void GridList::SetColumns(std::vector<GridColumn> columns) {
    model_->SetColumns(std::move(columns));
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        const GridColumn& traits = model_->Column(column);
        header->setSectionResizeMode(
            column, traits.stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (!traits.stretch) {
            header->resizeSection(column, traits.width);
        }
    }
    ShowSortIndicator();
}

int GridList::ClientWidth() const {
    return contentsRect().width();
}

int GridList::ScrollBarWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

bool GridList::EditCell(int row, int column) {
    const QModelIndex cell = model_->index(row, column);
    if (!cell.isValid() || !model_->flags(cell).testFlag(Qt::ItemIsEditable)) {
        return false;
    }
    scrollTo(cell);
    return edit(cell, QAbstractItemView::AllEditTriggers, nullptr);
}

QRect GridList::CheckRect(int row, int column) const {
    const QModelIndex cell = model_->index(row, column);
    if (!cell.isValid()) {
        return {};
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(cell);
    return delegate_->CheckRect(option, cell);
}

void GridList::SetRowsSelectable(bool selectable) {
    model_->SetRowsSelectable(selectable);
    setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                : QAbstractItemView::NoSelection);
    if (!selectable) {
        clearSelection();
        selectionModel()->clearCurrentIndex();
    }
    viewport()->update();
}

void GridList::SetEmptyText(const QString& text) {
    if (text != emptyText_) {
        emptyText_ = text;
        viewport()->update();
    }
}

void GridList::SetCellMargin(double factor) {
    cellMargin_ = factor;
    ApplyRowHeight();
}

void GridList::ApplyRowHeight() {
    // A little room above and below the text for the frames of the in-place editors.
    constexpr int kEditorFrame = 4;
    const int height =
        static_cast<int>(std::ceil(fontMetrics().height() * cellMargin_)) + kEditorFrame;
    verticalHeader()->setDefaultSectionSize(height);
}

void GridList::SortBy(int column, Qt::SortOrder order) {
    model_->sort(column, order);
    ShowSortIndicator();
}

void GridList::OnHeaderClicked(int section) {
    if (model_->Column(section).sortable) {
        const bool flip =
            section == model_->SortColumn() && model_->SortOrder() == Qt::AscendingOrder;
        SortBy(section, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else {
        // The header moved its indicator to the clicked section; it goes back.
        ShowSortIndicator();
    }
}

void GridList::ShowSortIndicator() {
    QHeaderView* header = horizontalHeader();
    const QSignalBlocker quiet(header);
    header->setSortIndicatorShown(model_->SortColumn() >= 0);
    header->setSortIndicator(model_->SortColumn(), model_->SortOrder());
}

void GridList::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (model_->RowCount() > 0 || emptyText_.isEmpty()) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, 0, -margin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}

void GridList::mousePressEvent(QMouseEvent* event) {
    KeepCurrentUnlessSelectable([&] { QTableView::mousePressEvent(event); });
}

void GridList::mouseReleaseEvent(QMouseEvent* event) {
    KeepCurrentUnlessSelectable([&] { QTableView::mouseReleaseEvent(event); });
}

void GridList::focusInEvent(QFocusEvent* event) {
    KeepCurrentUnlessSelectable([&] { QTableView::focusInEvent(event); });
}

// Clicks and focus still reach the view (a check box toggles on the release), but when rows are
// not selectable the cell they would make current is refused.
void GridList::KeepCurrentUnlessSelectable(const std::function<void()>& handle) {
    if (RowsSelectable()) {
        handle();
        return;
    }
    const QPersistentModelIndex current = currentIndex();
    handle();
    if (currentIndex() != current) {
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
}

void GridList::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ApplyRowHeight();
    }
}

}  // namespace kavrim::ui
