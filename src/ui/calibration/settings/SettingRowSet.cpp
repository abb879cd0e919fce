// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/SettingRowSet.h"

#include <algorithm>
#include <string_view>

#include "core/sensorproto/SensorStateFields.h"

namespace kavrim::ui {
namespace {

// Columns from the row's left edge, in dialog units.
constexpr int kLabelWidth = 76;
constexpr int kValueX = 78;
constexpr int kValueWidth = 40;
constexpr int kReadX = 121;
constexpr int kButtonWidth = 46;
constexpr int kEditorX = 170;
constexpr int kEditorWidth = 64;
constexpr int kWriteX = 237;
constexpr int kControlHeight = 12;
constexpr int kSubLabelIndent = 12;
constexpr int kLine = SettingRowPlaces::kLineHeight;

// A drop-down list needs about 4 units a character of its longest item (a dialog unit is a
// quarter of the dialog font's average character) and room for its arrow.
constexpr int kUnitsPerCharacter = 4;
constexpr int kArrowUnits = 14;

int CodePoints(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The editors' column of a panel: as wide as its longest list item needs, never narrower than
// its starting width; the write buttons move along.
int EditorWidth(std::span<const SettingRow> rows) {
    int width = kEditorWidth;
    for (const SettingRow& row : rows) {
        for (const SettingItem& item : row.items) {
            width = std::max(width, kUnitsPerCharacter * CodePoints(item.text) + kArrowUnits);
        }
    }
    return width;
}

// Controls stand 2 units below the line's top, so that a two-line label beside them is centred.
constexpr int kControlOffset = 2;

}  // namespace

void MakeValueStatic(QLabel* label) {
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
}

int SettingRowSet::RowsWidth(std::span<const SettingRow> rows) {
    return SettingRowPlaces::kWidth + EditorWidth(rows) - kEditorWidth;
}

int SettingRowSet::AppendControls(std::span<const SettingRow> rows, const SettingRowPlaces& places,
                                  std::vector<ControlSpec>& controls) {
    const int x = places.left;
    int y = places.top;
    const int editorWidth = EditorWidth(rows);
    const int writeX = kWriteX + editorWidth - kEditorWidth;
    const auto add = [&](int id, ControlKind kind, const char* text, int left, int top, int width,
                         int height) {
        controls.push_back({id, kind, text, x + left, top, width, height});
    };
    for (const SettingRow& row : rows) {
        if (row.heading != nullptr) {
            add(-1, ControlKind::kLabel, row.heading, 0, y + kControlOffset, 0, kControlHeight);
            y += kLine;
        }
        const int values = row.ValueCount();
        const bool severalValues = row.subLabels[0] != nullptr;
        if (severalValues) {
            add(-1, ControlKind::kLabel, row.label, 0, y + kControlOffset, 0, kControlHeight);
            y += kLine;
        } else {
            add(-1, ControlKind::kLabel, row.label, 0, y, kLabelWidth, kLine);
        }
        const int controlsTop = y + kControlOffset;
        for (int i = 0; i < values; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const int top = controlsTop + i * kLine;
            if (severalValues) {
                add(-1, ControlKind::kLabel, row.subLabels[index], kSubLabelIndent, top, 0,
                    kControlHeight);
            }
            add(row.valueIds[index], ControlKind::kLabel, "", kValueX, top, kValueWidth,
                kControlHeight);
            if (row.editor == SettingEditor::kEdits) {
                add(row.editorIds[index], ControlKind::kEdit, row.initialTexts[index], kEditorX,
                    top, editorWidth, kControlHeight);
            }
        }
        if (row.readId != 0) {
            add(row.readId, ControlKind::kButton, "Прочитать", kReadX, controlsTop, kButtonWidth,
                kControlHeight);
        }
        if (row.editor == SettingEditor::kList) {
            add(row.editorIds[0], ControlKind::kComboList, "", kEditorX, controlsTop, editorWidth,
                0);
        }
        if (row.writeId != 0) {
            // A command without an editor takes the editor's place as well.
            const bool wide = row.editor == SettingEditor::kNone;
            add(row.writeId, ControlKind::kButton, row.writeText, wide ? kEditorX : writeX,
                controlsTop, wide ? writeX + kButtonWidth - kEditorX : kButtonWidth,
                kControlHeight);
        }
        y += kLine * std::max(values, 1);
    }
    return y;
}

SettingRowSet::SettingRowSet(QWidget* panel, Engine& engine, std::span<const SettingRow> rows)
    : engine_(engine) {
    // Reserved up front, so that adding rows does not move the ones already stored.
    rows_.reserve(rows.size());
    for (const SettingRow& table : rows) {
        Row row;
        row.table = &table;
        for (int i = 0; i < table.ValueCount(); ++i) {
            const auto index = static_cast<std::size_t>(i);
            auto* value = RequireControl<QLabel>(panel, table.valueIds[index]);
            MakeValueStatic(value);
            row.values.push_back(value);
            if (table.editor == SettingEditor::kEdits) {
                row.edits.push_back(RequireControl<QLineEdit>(panel, table.editorIds[index]));
            }
        }
        if (table.editor == SettingEditor::kList) {
            row.list = RequireControl<QComboBox>(panel, table.editorIds[0]);
            for (const SettingItem& item : table.items) {
                row.list->addItem(QString::fromUtf8(item.text));
            }
            row.list->setCurrentIndex(table.initialItem);
        }
        if (table.readId != 0) {
            row.read = RequireControl<QPushButton>(panel, table.readId);
        }
        if (table.writeId != 0) {
            row.write = RequireControl<QPushButton>(panel, table.writeId);
        }
        rows_.push_back(std::move(row));
    }
    // Connected once the rows stand where they stay.
    for (const Row& row : rows_) {
        if (row.read != nullptr) {
            // The lambda refers to the element inside rows_, so the vector must not grow or be
            // reordered after this loop. With the panel as context object, the connection ends
            // when the panel is destroyed.
            QObject::connect(row.read, &QPushButton::clicked, panel, [this, &row] { Read(row); });
        }
        if (row.write != nullptr) {
            QObject::connect(row.write, &QPushButton::clicked, panel, [this, &row] { Write(row); });
        }
    }
}

void SettingRowSet::ShowValues(const SensorState& state) {
    for (const Row& row : rows_) {
        const SensorFieldView field = ValueFieldOf(state, row.table->shown);
        const bool valid = field.Valid();
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            // A field with fewer texts than the row has statics leaves the remaining statics
            // empty.
            row.values[i]->setText(valid && i < field.texts.size()
                                       ? QString::fromStdString(field.texts[i])
                                       : QString());
        }
    }
}

void SettingRowSet::UpdateButtons() {
    // One check serves both kinds of button, so reads and writes are enabled and disabled
    // together.
    const bool ready = engine_.CanStart(Operation::kReadSensorValue);
    for (const Row& row : rows_) {
        if (row.read != nullptr) {
            row.read->setEnabled(ready);
        }
        if (row.write != nullptr) {
            row.write->setEnabled(ready);
        }
    }
}

void SettingRowSet::Read(const Row& row) {
    // False means the read was not started; the button states are then brought up to date at once
    // instead of at the panel's next call.
    if (!engine_.ReadSensorValue(row.table->readCode)) {
        UpdateButtons();
    }
}

// The value comes from the first source that applies: the fixed value, the chosen list item, then
// the edits. The request is local, so returning early sends nothing to the sensor.
void SettingRowSet::Write(const Row& row) {
    SensorWriteRequest request;
    request.code = row.table->writeCode;
    if (row.table->fixedValue != nullptr) {
        request.values[0] = row.table->fixedValue;
    } else if (row.list != nullptr) {
        const int index = row.list->currentIndex();
        // currentIndex() is -1 when nothing is selected; the check also keeps the lookup inside
        // the item table.
        if (index < 0 || static_cast<std::size_t>(index) >= row.table->items.size()) {
            return;
        }
        request.values[0] = row.table->items[static_cast<std::size_t>(index)].value;
    } else {
        for (std::size_t i = 0; i < row.edits.size(); ++i) {
            const QString text = row.edits[i]->text().trimmed();
            // One empty edit cancels the whole group, even if the edits before it were already
            // copied into the request.
            if (text.isEmpty()) {
                return;
            }
            request.values[i] = text.toStdString();
        }
    }
    if (!engine_.WriteSensorValue(request)) {
        UpdateButtons();
    }
}

}  // namespace kavrim::ui
