// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/sensorproto/SensorParameters.h"

namespace kavrim::ui {

// An item of a row's drop-down list: what it shows and the value text "Записать" sends for it.
struct SettingItem {
    const char* text;
    const char* value;
};

enum class SettingEditor {
    kNone,   // read only
    kList,   // one drop-down list; the chosen item's value is written
    kEdits,  // one edit per value; all trimmed, written only when none is empty
};

// One row of a sensor settings panel: the value as last read (statics showing the texts of a
// SensorState field while it is valid), "Прочитать" with its read code, an editor and
// "Записать" with its write code. A row of several values (a group the sensor answers together)
// takes one line per value under its label, each with its sub-label, static and edit.
struct SettingRow {
    const char* label;  // "\n" between two lines
    SensorParameter shown;
    std::array<int, 4> valueIds{};  // static i shows text i of the field; 0 after the last
    int readId = 0;                 // 0: no "Прочитать"
    std::int32_t readCode = 0;
    SettingEditor editor = SettingEditor::kNone;
    std::array<int, 4> editorIds{};  // the list, or the edit of each value
    std::span<const SettingItem> items{};
    int initialItem = 0;
    std::array<const char*, 4> initialTexts{};
    int writeId = 0;  // 0: no "Записать"
    std::int32_t writeCode = 0;
    const char* writeText = "Записать";
    // Written as it is, without looking at an editor ("Балансировать" sends "1").
    const char* fixedValue = nullptr;
    // A title line above the row ("Параметры температурного датчика").
    const char* heading = nullptr;
    // The names of the values of a several-value row, one per line.
    std::array<const char*, 4> subLabels{};

    int ValueCount() const {
        int count = 0;
        while (count < 4 && valueIds[static_cast<std::size_t>(count)] != 0) {
            ++count;
        }
        return count;
    }
};

}  // namespace kavrim::ui
