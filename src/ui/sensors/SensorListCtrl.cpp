// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sensors/SensorListCtrl.h"

#include "core/base/Cp1251.h"
#include "core/sensorproto/SensorWriteRecord.h"
#include "core/settings/SensorProfileGrid.h"
#include "core/settings/SensorReadBack.h"

namespace kavrim::ui {
namespace {

// Shows one channel of a parameter profile as a grid and lets the user change it, with rows,
// editors and option lists taken from the core settings functions. The rows are built once in the
// constructor; after that profile_ and channel_ decide what the value column shows. An edit or a
// check mark changes profile_ first, then the cells are refreshed from it, and Edited() is emitted
// last. Values read from the module or detector and the marks of a write go straight into the
// cells, so they last only until cleared or overwritten.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The key of a drop-down item is its position in SensorRowOptions, so three options get 0, 1 and
// 2. SensorSelectedOption and EditSensorOption exchange the same keys with the grid, so the order
// of the options must not be changed here.
EditorTrait EditorOf(int row, const SensorProfile& profile) {
    const SensorGridRow& entry = *SensorGridRowAt(row);
    switch (entry.editor) {
        case SensorRowEditor::kDropDown: {
            std::vector<ComboItem> items;
            int key = 0;
            for (const std::string& option : SensorRowOptions(row, profile)) {
                items.push_back({key++, Text(option)});
            }
            return EditorTrait::Combo(std::move(items), entry.visibleItems);
        }
        case SensorRowEditor::kFloat:
            return EditorTrait::Float(32);
        case SensorRowEditor::kGroupCheck:
            break;
    }
    return EditorTrait::None();
}

bool IsGroup(int row) {
    return SensorGridRowAt(row)->editor == SensorRowEditor::kGroupCheck;
}

}  // namespace

SensorListCtrl::SensorListCtrl(QWidget* parent) : ParameterGridList(parent) {
    BuildRows();
    SetEditComplete([this](const GridEdit& edit) { OnEdit(edit); });
    SetCheckToggled([this](int row, int, bool checked) { OnCheck(row, checked); });
}

void SensorListCtrl::BuildRows() {
    std::vector<GridRow> rows;
    for (const SensorGridRow& row : SensorGridRows()) {
        rows.push_back(GridRow{{Text(row.label)}, 0});
    }
    AppendRows(std::move(rows));
    // channel_ is still 0 while the rows are built, so the first sensor gives the options.
    const SensorProfile& sensor = profile_.sensors[0];
    for (int row = 0; row < RowCount(); ++row) {
        if (IsGroup(row)) {
            SetGroupRow(row, SensorGroupChecked(row, profile_));
        } else {
            SetCellEditor(row, kValueColumn, EditorOf(row, sensor));
        }
    }
    ShowValues();
}

void SensorListCtrl::SetProfile(const ParameterProfile& profile, int channel) {
    profile_ = profile;
    // A channel outside the stored profiles, such as -1, falls back to 0; the other methods index
    // with channel_ without checking it again.
    channel_ = channel >= 0 && channel < static_cast<int>(kStoredSensorProfiles) ? channel : 0;
    for (const int row : {int(kSensorGroupRow), int(kChannelGroupRow)}) {
        SetChecked(row, kNameColumn, SensorGroupChecked(row, profile_));
    }
    // The new channel may have another substance, so the range list is replaced before ShowValues
    // selects a key in it.
    FillRangeOptions();
    ShowValues();
    RefreshCells();
}

// The range names are the chosen substance's.
void SensorListCtrl::FillRangeOptions() {
    SetCellEditor(kRangeRow, kValueColumn,
                  EditorOf(kRangeRow, profile_.sensors[static_cast<std::size_t>(channel_)]));
}

void SensorListCtrl::ShowValues() {
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsGroup(row)) {
            ShowValue(row);
        }
    }
}

void SensorListCtrl::ShowValue(int row) {
    const SensorProfile& sensor = profile_.sensors[static_cast<std::size_t>(channel_)];
    if (CellEditor(row, kValueColumn).kind == EditorKind::kCombo) {
        // Item keys start at 0, so -1 belongs to no option and stands for a stored value that
        // matches none.
        SetCellKey(row, kValueColumn, SensorSelectedOption(row, sensor).value_or(-1));
    }
    SetCellText(row, kValueColumn, Text(SensorValueToWriteText(row, sensor)));
}

void SensorListCtrl::ShowSensorRead(const SensorState& sensor) {
    // The module's texts come in its code page.
    for (const int row : {int(kAnalyteRow), int(kMeasurementUnitRow)}) {
        SetCellText(row, kReadColumn,
                    Text(Cp1251ToUtf8(SensorReadValueText(row, sensor, DeviceState{}, channel_))));
    }
}

void SensorListCtrl::ShowDeviceRead(const DeviceState& device) {
    for (int row = kPollingRow; row < kSensorGridRowCount; ++row) {
        SetCellText(row, kReadColumn,
                    Text(SensorReadValueText(row, SensorState{}, device, channel_)));
    }
}

void SensorListCtrl::ClearRead() {
    ClearColumn(kReadColumn);
}

void SensorListCtrl::ClearResultImages() {
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsGroup(row)) {
            SetCellImage(row, kNameColumn, CellImage::kNone);
        }
    }
}

// The marks follow the switches in profile_ at the time of the call. Rows of an unchecked group
// are left as they are, so marks of an earlier write stay there until ClearResultImages.
void SensorListCtrl::ShowWriteResult(const DeviceWriteResult& result) {
    if (profile_.wrSensor) {
        SetCellImage(kAnalyteRow, kNameColumn, WriteStatusImage(result.status[kAnalyteCodeItem]));
        SetCellImage(kMeasurementUnitRow, kNameColumn,
                     WriteStatusImage(result.status[kMeasurementUnitItem]));
    }
    if (profile_.wrModbus) {
        // The rows from kPollingRow on belong to one channel record, so one status marks them all;
        // channel 2 takes the item at kItemChannelRecord0 + 2.
        const CellImage image = WriteStatusImage(
            result.status[kItemChannelRecord0 + static_cast<std::size_t>(channel_)]);
        for (int row = kPollingRow; row < kSensorGridRowCount; ++row) {
            SetCellImage(row, kNameColumn, image);
        }
    }
}

void SensorListCtrl::OnEdit(const GridEdit& edit) {
    if (edit.column != kValueColumn || IsGroup(edit.row)) {
        return;
    }
    SensorProfile& sensor = profile_.sensors[static_cast<std::size_t>(channel_)];
    const bool accepted = CellEditor(edit.row, kValueColumn).kind == EditorKind::kCombo
                              ? EditSensorOption(edit.row, edit.key, sensor)
                              : EditSensorFloat(edit.row, edit.text.toStdString(), sensor);
    if (edit.row == kAnalyteRow) {
        FillRangeOptions();
    }
    // A new substance or range puts units, limits and thresholds back to theirs.
    ShowValues();
    // An input that was not accepted has already been replaced by the stored value in ShowValues,
    // and it is not announced.
    if (accepted) {
        emit Edited();
    }
}

void SensorListCtrl::OnCheck(int row, bool checked) {
    if (EditSensorGroup(row, checked, profile_)) {
        RefreshCells();  // the group's values change colour
        emit Edited();
    }
}

// A row that belongs to no group counts as not being in an unchecked one.
bool SensorListCtrl::InUncheckedGroup(int row) const {
    const std::optional<int> group = SensorRowGroup(row);
    return group && !SensorGroupChecked(*group, profile_);
}

}  // namespace kavrim::ui
