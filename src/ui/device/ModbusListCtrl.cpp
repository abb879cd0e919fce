// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device/ModbusListCtrl.h"

#include "core/device/DeviceGridEdit.h"
#include "core/device/DeviceGridText.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceWriteOutcome.h"
#include "core/device/DeviceWriteRequestBuilder.h"

namespace kavrim::ui {
namespace {

// Keeps the parameter grid in step with the catalogue and with its own copies of the profile, the
// identification and the last read. Grid rows and catalogue rows share the same index, so a row
// number can go straight to the catalogue helpers. An edit changes the stored profile first, then
// the cell is redrawn from the profile, and Edited follows if the entry was accepted. The state
// stored by ShowRead also feeds WritePossible and BuildWriteRequest, so what can be written
// depends on the last read as well as on the group checks.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The in-place editor of a catalogue row's value.
EditorTrait EditorOf(const DeviceCatalogueRow& row) {
    const int limit = static_cast<int>(row.maxChars);
    switch (row.editor) {
        case DeviceEditor::kText:
            return row.masked ? EditorTrait::Masked(limit) : EditorTrait::Text(limit);
        case DeviceEditor::kDigits:
            return EditorTrait::Digits(limit);
        case DeviceEditor::kDate:
            return EditorTrait::Date();
        case DeviceEditor::kDropDown: {
            std::vector<ComboItem> items;
            // The option's index serves as the item's key: three options get keys 0, 1 and 2.
            // ShowValue selects by this key and OnEdit hands it to EditDeviceOption, so the order
            // of the options matters to all three.
            for (std::size_t key = 0; key < row.options.size(); ++key) {
                items.push_back({static_cast<int>(key), Text(row.options[key].text)});
            }
            // Counted before the call, because the list is moved into the same call and its size
            // could not be relied on there.
            const int visible = static_cast<int>(items.size());
            return EditorTrait::Combo(std::move(items), visible);
        }
        case DeviceEditor::kCheck:
            break;
    }
    return EditorTrait::None();
}

}  // namespace

ModbusListCtrl::ModbusListCtrl(QWidget* parent) : ParameterGridList(parent) {
    // The rows are filled before the callbacks are connected, so the initial values cannot come
    // back as edits.
    BuildRows();
    SetEditComplete([this](const GridEdit& edit) { OnEdit(edit); });
    SetCheckToggled([this](int row, int, bool checked) { OnCheck(row, checked); });
}

void ModbusListCtrl::BuildRows() {
    std::vector<GridRow> rows;
    for (const DeviceCatalogueRow& row : DeviceCatalogue()) {
        rows.push_back(GridRow{{Text(row.label)}, 0});
    }
    AppendRows(std::move(rows));
    for (int row = 0; row < RowCount(); ++row) {
        // The dereference relies on every grid row having a catalogue entry, which holds because
        // exactly one row was appended per entry.
        const DeviceCatalogueRow& entry = *DeviceCatalogueRowAt(row);
        if (entry.kind == DeviceRowKind::kGroup) {
            SetGroupRow(row, kavrim::IsChecked(profile_.deviceGroups, entry.group));
        } else {
            // The editor goes in before the value, since ShowValue asks the cell for its editor
            // kind.
            SetCellEditor(row, kValueColumn, EditorOf(entry));
            ShowValue(row);
        }
    }
}

void ModbusListCtrl::SetProfile(const ParameterProfile& profile) {
    profile_ = profile;
    for (int row = 0; row < RowCount(); ++row) {
        const DeviceCatalogueRow& entry = *DeviceCatalogueRowAt(row);
        if (entry.kind == DeviceRowKind::kGroup) {
            SetChecked(row, kNameColumn, kavrim::IsChecked(profile_.deviceGroups, entry.group));
        } else {
            ShowValue(row);
        }
    }
    // Value cells are coloured by their group's check through InUncheckedGroup, so new checks need
    // a repaint even where the text stayed the same.
    RefreshCells();
}

void ModbusListCtrl::SetSerialNumber(std::uint32_t serial) {
    identification_.serialNumber = serial;
    // The serial number is taken to be the first row under the kCommons heading: a heading at row
    // 0 puts it at row 1. Moving it in the catalogue means changing this offset. Edited is not
    // emitted here.
    ShowValue(DeviceGroupRow(DeviceGroup::kCommons) + 1);
}

// The editor's text unmasked: masked rows show it as bullets through their editor kind.
void ModbusListCtrl::ShowValue(int row) {
    if (const auto key = SelectedOptionKey(row, profile_.device)) {
        SetCellKey(row, kValueColumn, *key);
        return;
    }
    if (CellEditor(row, kValueColumn).kind == EditorKind::kCombo) {
        SetCellKey(row, kValueColumn, -1);  // a value no option stands for keeps its own text
    }
    SetCellText(row, kValueColumn, Text(EditorText(row, profile_.device, identification_)));
}

void ModbusListCtrl::ShowRead(const DeviceState& state) {
    lastRead_ = state;
    for (int row = 0; row < RowCount(); ++row) {
        SetCellText(row, kReadColumn, Text(ReadValueText(row, state)));
    }
}

void ModbusListCtrl::ClearRead() {
    // The stored state goes together with the column, so a write cannot be built on values that
    // are no longer shown.
    lastRead_ = DeviceState{};
    ClearColumn(kReadColumn);
}

void ModbusListCtrl::ClearResultImages() {
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsGroupRow(row)) {
            SetCellImage(row, kNameColumn, CellImage::kNone);
        }
    }
}

void ModbusListCtrl::ShowWriteResult(const DeviceWriteResult& result) {
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsGroupRow(row)) {
            SetCellImage(row, kNameColumn,
                         WriteStatusImage(RowWriteStatus(row, result, profile_.deviceGroups)));
        }
    }
}

bool ModbusListCtrl::WritePossible() const {
    return DeviceWritePossible(lastRead_, profile_.deviceGroups);
}

DeviceWriteRequest ModbusListCtrl::BuildWriteRequest() const {
    return BuildDeviceWriteRequest(profile_.device, profile_.deviceGroups, identification_,
                                   lastRead_);
}

void ModbusListCtrl::OnEdit(const GridEdit& edit) {
    if (edit.column != kValueColumn) {
        return;
    }
    // A combo cell reports its choice as a key, while the other editors report text. Only the text
    // path is given the identification, which is where the serial number can change.
    const DeviceEditResult result =
        CellEditor(edit.row, kValueColumn).kind == EditorKind::kCombo
            ? EditDeviceOption(edit.row, edit.key, profile_.device)
            : EditDeviceText(edit.row, edit.text.toStdString(), profile_.device, identification_);
    // An entry the row takes is replaced by what the profile now holds (a default for an
    // invalid one); any other is put back as it was.
    ShowValue(edit.row);
    if (result.accepted) {
        // Sent last, when the profile and the cell already agree, so a slot that calls Profile or
        // SerialNumber gets the new value.
        emit Edited(result.serialNumberChanged);
    }
}

void ModbusListCtrl::OnCheck(int row, bool checked) {
    if (EditDeviceGroup(row, checked, profile_.deviceGroups)) {
        RefreshCells();  // the group's values change colour
        emit Edited(false);
    }
}

bool ModbusListCtrl::InUncheckedGroup(int row) const {
    // An index outside the catalogue counts as not unchecked, and so does a group heading, even
    // when its own check is off.
    const DeviceCatalogueRow* entry = DeviceCatalogueRowAt(row);
    return entry != nullptr && entry->kind != DeviceRowKind::kGroup &&
           !kavrim::IsChecked(profile_.deviceGroups, entry->group);
}

}  // namespace kavrim::ui
