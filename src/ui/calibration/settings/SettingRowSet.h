// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <span>
#include <vector>

#include "core/engine/Engine.h"
#include "ui/calibration/settings/SettingRow.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui {

// Where the rows of a settings panel stand, in dialog units.
struct SettingRowPlaces {
    int left = 7;
    int top = 14;
    static constexpr int kLineHeight = 16;
    static constexpr int kWidth = 283;  // from the label's left to the right of "Записать"
};

// The rows of a settings panel at work: their controls built from the row table, each
// "Прочитать" and "Записать" starting its engine operation, the statics showing the values of
// the SensorState copy they are given. The panel decides when: it hands over the copies and asks
// for the button states on its notifications.
class SettingRowSet {
  public:
    // From the label's left to the right of "Записать" for these rows: SettingRowPlaces::kWidth,
    // or more where a drop-down list needs a wider editor column.
    static int RowsWidth(std::span<const SettingRow> rows);
    // The control table of the rows, appended to `controls`; the y (dialog units) under the last.
    static int AppendControls(std::span<const SettingRow> rows, const SettingRowPlaces& places,
                              std::vector<ControlSpec>& controls);

    // After the panel's controls are built: looks them up, fills the lists, puts in the initial
    // selections and texts, and connects the buttons.
    SettingRowSet(QWidget* panel, Engine& engine, std::span<const SettingRow> rows);

    // Each static shows its text of the field while the field is valid, else nothing.
    void ShowValues(const SensorState& state);
    // Every "Прочитать" and "Записать" enabled exactly when a sensor value may be read now.
    void UpdateButtons();

  private:
    struct Row {
        const SettingRow* table = nullptr;
        std::vector<QLabel*> values;
        QPushButton* read = nullptr;
        QComboBox* list = nullptr;
        std::vector<QLineEdit*> edits;
        QPushButton* write = nullptr;
    };

    void Read(const Row& row);
    void Write(const Row& row);

    Engine& engine_;
    std::vector<Row> rows_;
};

// A value static: framed and sunken, as the read-back of a value.
void MakeValueStatic(QLabel* label);

}  // namespace kavrim::ui
