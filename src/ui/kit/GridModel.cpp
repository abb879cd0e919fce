// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/GridModel.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "core/device/TextCharacters.h"
#include "ui/kit/GridCellImages.h"

namespace kavrim::ui {
namespace {

// Holds the columns, rows and sort state of the grid and serves them to the view by role. The
// owner's setters change cells and announce it by signal, while setData stores what the user did
// and then calls the edit or check callback. Editor decides what a cell is, and its shown text,
// flags and accepted edits follow from that. Each row has exactly as many cells as there are
// columns, kept so by SetColumns and MakeRow, so a checked column number can index any row.
bool IsCheckImage(CellImage image) {
    return image == CellImage::kChecked || image == CellImage::kUnchecked;
}

}  // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent), writtenIcon_(WrittenMarkIcon()), failedIcon_(FailedMarkIcon()) {}

// Rows survive a change of columns: their cells stay by number, those beyond the new count are
// dropped and added ones start out empty.
void GridModel::SetColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    for (Row& row : rows_) {
        row.cells.resize(columns_.size());
    }
    // The rows stay in their present order; only the record of the sort goes, since the old number
    // may now stand for another column.
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    endResetModel();
}

// A number out of range yields a shared default column, so callers need no check of their own.
const GridColumn& GridModel::Column(int column) const {
    static const GridColumn kNoColumn;
    return column >= 0 && column < ColumnCount() ? columns_[static_cast<std::size_t>(column)]
                                                 : kNoColumn;
}

// Texts beyond the last column are dropped and missing ones leave empty cells: five texts for
// three columns keep the first three.
GridModel::Row GridModel::MakeRow(GridRow source) const {
    Row row;
    row.itemData = source.itemData;
    row.cells.resize(columns_.size());
    const std::size_t count = std::min(source.texts.size(), row.cells.size());
    for (std::size_t i = 0; i < count; ++i) {
        row.cells[i].text = std::move(source.texts[i]);
    }
    return row;
}

int GridModel::AppendRow(GridRow source) {
    Row row = MakeRow(std::move(source));
    // In a sorted list the row goes straight to its sorted place, so the number returned need not
    // be the last.
    const int position = sortColumn_ >= 0 ? SortedPosition(row) : RowCount();
    // The view must hear of the insertion before the rows change and again afterwards, or its row
    // count and indexes would not match the model.
    beginInsertRows({}, position, position);
    rows_.insert(rows_.begin() + position, std::move(row));
    endInsertRows();
    return position;
}

// The rows are added at the end and sorted once together, instead of each being moved into its
// place. Row numbers held from before may then be out of date.
void GridModel::AppendRows(std::vector<GridRow> rows) {
    if (rows.empty()) {
        return;
    }
    const int first = RowCount();
    // The last number is inclusive: 3 rows added to 10 are announced as 10 to 12.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (GridRow& source : rows) {
        rows_.push_back(MakeRow(std::move(source)));
    }
    endInsertRows();
    if (sortColumn_ >= 0) {
        SortRows();
    }
}

void GridModel::ClearRows() {
    if (rows_.empty()) {
        return;
    }
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Null for a row or column out of range, which the callers turn into a default value or no action.
// The pointer holds only until the rows or columns are next changed.
const GridModel::Cell* GridModel::CellAt(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

GridModel::Cell* GridModel::CellAt(int row, int column) {
    return const_cast<Cell*>(std::as_const(*this).CellAt(row, column));
}

void GridModel::CellChanged(int row, int column) {
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

// A sorted list is not sorted again here, so the row keeps its number even when the text belongs
// to the sorted column.
void GridModel::SetText(int row, int column, const QString& text) {
    if (Cell* cell = CellAt(row, column)) {
        cell->text = text;
        CellChanged(row, column);
    }
}

QString GridModel::Text(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    if (cell == nullptr) {
        return {};
    }
    // A drop-down cell shows the item of its key, whether the key or the editor came first.
    const EditorTrait& editor = Editor(row, column);
    if (editor.kind == EditorKind::kCombo) {
        // When no item has the key, the stored text is shown instead.
        return editor.ItemText(cell->key).value_or(cell->text);
    }
    return cell->text;
}

// Only the shown text is masked; Text and the edit role still give the real one.
QString GridModel::ShownText(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    if (cell == nullptr) {
        return {};
    }
    // The same mask as the values the core masks, such as a password read from the detector.
    if (Editor(row, column).kind == EditorKind::kMasked) {
        return QString::fromStdString(MaskedText(cell->text.toStdString()));
    }
    return Text(row, column);
}

void GridModel::SetKey(int row, int column, int key) {
    if (Cell* cell = CellAt(row, column)) {
        cell->key = key;
        // The text is stored along with the key because sorting reads the stored text. A key
        // without an item leaves the text empty.
        cell->text = Editor(row, column).ItemText(key).value_or(QString());
        CellChanged(row, column);
    }
}

int GridModel::Key(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell != nullptr ? cell->key : -1;
}

void GridModel::SetImage(int row, int column, CellImage image) {
    // Setting the same image again sends no notification.
    if (Cell* cell = CellAt(row, column); cell != nullptr && cell->image != image) {
        cell->image = image;
        CellChanged(row, column);
    }
}

CellImage GridModel::Image(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell != nullptr ? cell->image : CellImage::kNone;
}

// Clears texts and keys but leaves images and cell editors alone, and sends one notification for
// the whole column.
void GridModel::ClearColumn(int column) {
    if (column < 0 || column >= ColumnCount() || rows_.empty()) {
        return;
    }
    for (Row& row : rows_) {
        row.cells[static_cast<std::size_t>(column)].text.clear();
        row.cells[static_cast<std::size_t>(column)].key = -1;
    }
    emit dataChanged(index(0, column), index(RowCount() - 1, column));
}

void GridModel::SetCellEditor(int row, int column, EditorTrait editor) {
    if (Cell* cell = CellAt(row, column)) {
        cell->editor = std::move(editor);
        // A check box needs a state to show, so a cell without one starts unchecked; an existing
        // tick is kept.
        if (cell->editor->kind == EditorKind::kCheck && !IsCheckImage(cell->image)) {
            cell->image = CellImage::kUnchecked;
        }
        CellChanged(row, column);
    }
}

// The cell's own editor comes first, then the rule for group rows, then the column's editor. A
// cell with its own editor therefore keeps it even in a group row. The reference may point into
// the cell or column, so it must not be held across a change of either.
const EditorTrait& GridModel::Editor(int row, int column) const {
    static const EditorTrait kCheckBox = EditorTrait::Check();
    static const EditorTrait kReadOnly = EditorTrait::None();
    const Cell* cell = CellAt(row, column);
    if (cell == nullptr) {
        return kReadOnly;
    }
    if (cell->editor) {
        return *cell->editor;
    }
    if (rows_[static_cast<std::size_t>(row)].group) {
        return column == 0 ? kCheckBox : kReadOnly;
    }
    return columns_[static_cast<std::size_t>(column)].editor;
}

// Marks the row and sets its first check box; the title font and the read-only cells follow from
// the mark, in CellFont and Editor.
void GridModel::SetGroupRow(int row, bool checked) {
    if (CellAt(row, 0) == nullptr) {
        return;
    }
    Row& target = rows_[static_cast<std::size_t>(row)];
    target.group = true;
    target.cells[0].image = checked ? CellImage::kChecked : CellImage::kUnchecked;
    // The whole row is announced, since the mark also changes cells other than the first.
    emit dataChanged(index(row, 0), index(row, ColumnCount() - 1));
}

bool GridModel::IsGroupRow(int row) const {
    return row >= 0 && row < RowCount() && rows_[static_cast<std::size_t>(row)].group;
}

// No notification is sent, as the value is not part of what data returns.
void GridModel::SetItemData(int row, std::int64_t value) {
    if (row >= 0 && row < RowCount()) {
        rows_[static_cast<std::size_t>(row)].itemData = value;
    }
}

std::int64_t GridModel::ItemData(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].itemData : 0;
}

void GridModel::SetRowsSelectable(bool selectable) {
    rowsSelectable_ = selectable;
    RefreshCells();
}

void GridModel::RefreshCells() {
    // An empty grid has no corner cells to name in the signal.
    if (!rows_.empty() && !columns_.empty()) {
        emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount() - 1));
    }
}

// Text counts as a number only if all of it parses: " 12 " sorts as 12, while "12 V" and "1,5"
// sort as text. Infinities and NaN are treated as text too, because NaN compares false with
// everything and would break the ordering.
GridModel::SortKey GridModel::KeyOfText(const QString& text) {
    SortKey key;
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    key.numeric = number && std::isfinite(value);
    key.number = key.numeric ? value : 0;
    key.text = text;
    return key;
}

// Needs a sort column to be set, and reads the stored text, not the masked one.
GridModel::SortKey GridModel::KeyOf(const Row& row) const {
    return KeyOfText(row.cells[static_cast<std::size_t>(sortColumn_)].text);
}

// Numbers compare as numbers and come before texts; texts compare by their characters.
bool GridModel::Before(const SortKey& a, const SortKey& b) const {
    const auto ascending = [](const SortKey& x, const SortKey& y) {
        if (x.numeric != y.numeric) {
            return x.numeric;
        }
        return x.numeric ? x.number < y.number : x.text < y.text;
    };
    // Descending swaps the arguments instead of negating the result, which would put equal keys
    // before each other and break the sort. So 2, 10, "a" becomes "a", 10, 2, with texts first.
    return sortOrder_ == Qt::AscendingOrder ? ascending(a, b) : ascending(b, a);
}

// A binary search, which relies on the rows being in sort order. It gives the place after equal
// keys, as the stable sort would: a new 3 among 1, 3, 3, 5 gets position 3.
int GridModel::SortedPosition(const Row& row) const {
    const SortKey key = KeyOf(row);
    const auto after = std::upper_bound(
        rows_.begin(), rows_.end(), key,
        [this](const SortKey& value, const Row& element) { return Before(value, KeyOf(element)); });
    return static_cast<int>(after - rows_.begin());
}

// A column that does not allow sorting leaves the rows and the present sort order untouched.
void GridModel::sort(int column, Qt::SortOrder order) {
    if (!Column(column).sortable) {
        return;
    }
    sortColumn_ = column;
    sortOrder_ = order;
    SortRows();
}

void GridModel::SortRows() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<SortKey> keys;
    keys.reserve(rows_.size());
    for (const Row& row : rows_) {
        // Each text is parsed once here, not at every comparison.
        keys.push_back(KeyOf(row));
    }
    // Row numbers are sorted rather than rows, so that the keys still match them and the moves can
    // be traced below.
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that rows of equal keys keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Before(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    // Builds the new rows and the map from old to new number: an order of 2, 0, 1 gives the map 1,
    // 2, 0.
    for (std::size_t position = 0; position < order.size(); ++position) {
        const auto old = static_cast<std::size_t>(order[position]);
        sorted.push_back(std::move(rows_[old]));
        newRowOf[old] = static_cast<int>(position);
    }
    rows_ = std::move(sorted);

    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        after.push_back(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    }
    // The two lists must match entry by entry. This is what keeps the selection and the current
    // cell on their rows after a sort.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant GridModel::CellFont(int row, int column) const {
    // The hook comes last and is asked only when neither the column nor the group title already
    // makes the cell bold.
    const bool bold = Column(column).bold || (column == 0 && IsGroupRow(row)) ||
                      (boldHook_ && boldHook_(row, column));
    if (!bold) {
        return {};
    }
    // Only the weight is set: the view's font supplies the rest.
    QFont font;
    font.setBold(true);
    return font;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const Cell* cell = CellAt(index.row(), index.column());
    if (cell == nullptr || index.parent().isValid()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return ShownText(row, column);
        // The editor gets the key for a drop-down and the unmasked text otherwise, matching what
        // setData takes back.
        case Qt::EditRole:
            return Editor(row, column).kind == EditorKind::kCombo ? QVariant(cell->key)
                                                                  : QVariant(cell->text);
        case Qt::CheckStateRole:
            // A cell with a check image shows a box even if its editor is of another kind, but
            // flags lets the user toggle it only for the check kind. An empty answer means no box.
            if (Editor(row, column).kind == EditorKind::kCheck || IsCheckImage(cell->image)) {
                return cell->image == CellImage::kChecked ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::DecorationRole:
            if (cell->image == CellImage::kWritten) {
                return writtenIcon_;
            }
            return cell->image == CellImage::kFailed ? QVariant(failedIcon_) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Column(column).alignment);
        case Qt::FontRole:
            return CellFont(row, column);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            // The hook is asked for both colours at each of the two roles, so it runs often while
            // drawing. A colour it leaves unset falls back to the view's own.
            if (!colourHook_) {
                return {};
            }
            const CellColours colours = colourHook_(row, column);
            const std::optional<QColor>& colour =
                role == Qt::BackgroundRole ? colours.background : colours.text;
            return colour ? QVariant(QBrush(*colour)) : QVariant();
        }
        default:
            return {};
    }
}

// The way in for the user's changes, and the only place that calls the owner's callbacks. The cell
// is stored and announced first, so the callback finds the new value in the model.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Cell* cell = CellAt(index.row(), index.column());
    if (cell == nullptr) {
        return false;
    }
    const int row = index.row();
    const int column = index.column();
    const EditorTrait& editor = Editor(row, column);
    if (role == Qt::CheckStateRole && editor.kind == EditorKind::kCheck) {
        const bool checked = value.toInt() == Qt::Checked;
        cell->image = checked ? CellImage::kChecked : CellImage::kUnchecked;
        CellChanged(row, column);
        if (onCheck_) {
            onCheck_(row, column, checked);
        }
        return true;
    }
    // Other roles and cells that take no edit are refused, leaving the cell as it was.
    if (role != Qt::EditRole || !editor.Edits()) {
        return false;
    }
    if (editor.kind == EditorKind::kCombo) {
        cell->key = value.toInt();
        // Key and text change together, as in SetKey, so that sorting and the callback see the
        // chosen item's text.
        cell->text = editor.ItemText(cell->key).value_or(QString());
    } else {
        cell->text = value.toString();
    }
    CellChanged(row, column);
    if (onEdit_) {
        // A copy: the callback may rewrite or remove the cell.
        onEdit_(
            GridEdit{row, column, cell->text, editor.kind == EditorKind::kCombo ? cell->key : -1});
    }
    // From the callback on, cell and editor may be dangling, so nothing here uses them again.
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (CellAt(index.row(), index.column()) == nullptr) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled;
    if (rowsSelectable_) {
        result |= Qt::ItemIsSelectable;
    }
    const EditorTrait& editor = Editor(index.row(), index.column());
    // A check box is toggled and never opened for editing, so a cell gets one flag or the other.
    // GridList's EditCell relies on the editable flag.
    if (editor.kind == EditorKind::kCheck) {
        result |= Qt::ItemIsUserCheckable;
    } else if (editor.Edits()) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only column headers have data; row headers stay empty.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) {
        return {};
    }
    return ColumnHeaderData(Column(section), role);
}

}  // namespace kavrim::ui
