// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kavrim::ui {

// How a grid cell is edited in place. A column has one editor; a cell may override it (the
// parameter grids choose the editor row by row).
enum class EditorKind {
    kNone,    // read-only text
    kText,    // line edit with a length limit
    kDigits,  // line edit taking only the digits 0-9, with a length limit
    kFloat,   // line edit for a number; "." and "," are both taken as typed, the reader parses
    kDate,    // date picker, the cell holds the text "dd.MM.yyyy"
    kCombo,   // drop-down of keyed items; the cell holds the key and shows the item's text
    kCheck,   // check box drawn in the cell, toggled by a click or the space bar
    kMasked,  // password: the cell shows one mask character per character of its text
};

struct ComboItem {
    int key;
    QString text;
};

struct EditorTrait {
    EditorKind kind = EditorKind::kNone;
    int maxLength = 0;  // characters an edit takes; 0 is no limit
    std::vector<ComboItem> items;
    int visibleItems = 0;  // rows of the open drop-down; 0 shows every item

    static EditorTrait None() { return {}; }
    static EditorTrait Text(int maxLength) { return {EditorKind::kText, maxLength, {}, 0}; }
    static EditorTrait Digits(int maxLength) { return {EditorKind::kDigits, maxLength, {}, 0}; }
    static EditorTrait Float(int maxLength = 0) { return {EditorKind::kFloat, maxLength, {}, 0}; }
    static EditorTrait Date() { return {EditorKind::kDate, 0, {}, 0}; }
    static EditorTrait Check() { return {EditorKind::kCheck, 0, {}, 0}; }
    static EditorTrait Masked(int maxLength) { return {EditorKind::kMasked, maxLength, {}, 0}; }
    static EditorTrait Combo(std::vector<ComboItem> items, int visibleItems = 0) {
        return {EditorKind::kCombo, 0, std::move(items), visibleItems};
    }

    bool Edits() const { return kind != EditorKind::kNone && kind != EditorKind::kCheck; }
    // The text of the item with this key; none when no item has it.
    std::optional<QString> ItemText(int key) const {
        for (const ComboItem& item : items) {
            if (item.key == key) {
                return item.text;
            }
        }
        return std::nullopt;
    }
};

// The date format of date cells.
inline constexpr const char* kGridDateFormat = "dd.MM.yyyy";

// The small images a cell can show before its text: the two states of a check box and the
// outcome of a write.
enum class CellImage { kNone, kChecked, kUnchecked, kWritten, kFailed };

// A column of the list, written as GridColumn("Дата/время", 200).Sortable().
struct GridColumn {
    explicit GridColumn(QString columnTitle = {}, int pixels = 100)
        : title(std::move(columnTitle)), width(pixels) {}

    GridColumn& Stretch() {
        stretch = true;
        return *this;
    }
    GridColumn& Align(Qt::Alignment cellAlignment) {
        alignment = cellAlignment;
        return *this;
    }
    GridColumn& Sortable() {
        sortable = true;
        return *this;
    }
    GridColumn& Bold() {
        bold = true;
        return *this;
    }
    GridColumn& Edit(EditorTrait cellEditor) {
        editor = std::move(cellEditor);
        return *this;
    }

    QString title;
    int width;             // pixels
    bool stretch = false;  // takes the rest of the client width, less a vertical scroll bar
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool sortable = false;
    bool bold = false;  // every cell of the column in the bold font
    EditorTrait editor;
};

// What the header of a column shows: its title, left-aligned.
inline QVariant ColumnHeaderData(const GridColumn& column, int role) {
    if (role == Qt::DisplayRole) {
        return column.title;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

// A row to append: its cell texts from the first column on (missing ones are empty) and the
// value the owner keeps with it, which stays with the row when the list is sorted.
struct GridRow {
    std::vector<QString> texts;
    std::int64_t itemData = 0;
};

// What the user entered in a cell: the text, and for a drop-down the key of the chosen item
// (-1 for the other editors).
struct GridEdit {
    int row;
    int column;
    QString text;
    int key;
};

// Owner colours of one cell; an empty one keeps the list's own.
struct CellColours {
    std::optional<QColor> background;
    std::optional<QColor> text;
};

}  // namespace kavrim::ui
