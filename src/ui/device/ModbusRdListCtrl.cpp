// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device/ModbusRdListCtrl.h"

#include <QHeaderView>

#include "core/base/Cp1251.h"
#include "core/device/DeviceGridText.h"
#include "core/device/DeviceReadBack.h"

namespace kavrim::ui {
namespace {

// Shows the values of the last read in a fixed table, leaving a cell blank when the state has no
// valid value for it. ShowRead stores the detector's clock beside the PC time of that reading, and
// TickClock works out the running clock from the pair and the current PC time, so no new read is
// needed. ClearRead drops the clock flag, which keeps later ticks blank. The columns are fitted
// again after each read and resize, because the value column follows its contents.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A count of 0 is shown as "0" and a missing one as an empty cell, so an empty journal differs
// from an unknown count.
QString CountText(const std::optional<std::uint32_t>& count) {
    return count ? QString::asprintf("%d", static_cast<int>(*count)) : QString();
}

}  // namespace

ModbusRdListCtrl::ModbusRdListCtrl(QWidget* parent) : GridList(parent) {
    SetColumns(
        {GridColumn(QStringLiteral("Название параметра")), GridColumn(QStringLiteral("Значение"))});
    SetCellMargin(1.2);
    // The order must match the Row enumeration, because ShowRead and TickClock address the rows by
    // those constants.
    AppendRows({
        GridRow{{QStringLiteral("Считанные параметры прибора")}, 0},
        GridRow{{QStringLiteral("Версия ПО прибора")}, 0},
        GridRow{{QStringLiteral("Версия ПО МСМ")}, 0},
        GridRow{{QStringLiteral("Записей в журнале событий")}, 0},
        GridRow{{QStringLiteral("Записей в журнале измерений")}, 0},
        GridRow{{QStringLiteral("LoRaWAN DevEUI")}, 0},
        GridRow{{QStringLiteral("Время прибора")}, 0},
    });
    SetBoldHook([](int row, int) { return row == kTitleRow; });
    SetTitleRow(kTitleRow);
    FitColumns();
}

void ModbusRdListCtrl::ShowRead(const DeviceState& state, std::int64_t pcTimeNow) {
    // The detector's texts come in its code page.
    SetCellText(kFirmwareRow, kValueColumn,
                state.firmwareVersionValid ? Text(Cp1251ToUtf8(state.firmwareVersion)) : QString());
    SetCellText(kModuleFirmwareRow, kValueColumn,
                state.moduleFirmwareVersionValid ? Text(Cp1251ToUtf8(state.moduleFirmwareVersion))
                                                 : QString());
    SetCellText(kEventRecordsRow, kValueColumn, CountText(EventJournalRecordCount(state)));
    SetCellText(kMeRecordsRow, kValueColumn, CountText(MeJournalRecordCount(state)));
    const auto devEui = DevEuiText(state);
    SetCellText(kDevEuiRow, kValueColumn, devEui ? Text(*devEui) : QString());
    clockPresent_ = state.clockValid;
    detectorClock_ = state.clock;
    pcTimeAtRead_ = state.timeOfReading;
    // Comes after the three clock fields are set, and fills the clock row at once without waiting
    // for the next tick.
    TickClock(pcTimeNow);
    FitColumns();
}

void ModbusRdListCtrl::ClearRead() {
    clockPresent_ = false;
    ClearColumn(kValueColumn);
}

void ModbusRdListCtrl::TickClock(std::int64_t pcTimeNow) {
    SetCellText(kClockRow, kValueColumn,
                clockPresent_
                    ? Text(RunningDetectorClockText(detectorClock_, pcTimeAtRead_, pcTimeNow))
                    : QString());
}

void ModbusRdListCtrl::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    FitColumns();
}

// Two thirds of the client width less 8 pixels for the names and the rest for the values, but
// the values always whole (a DevEUI is 16 digits): the names give up what the values need.
void ModbusRdListCtrl::FitColumns() {
    const int client = ClientWidth();
    const int names = std::max(0, client * 2 / 3 - 8);
    // A client width of 300 gives names 192 and values 108. If the widest value needs 130, values
    // get 130 and names shrink to 170. If it needs 320, names drop to 0 and the values column is
    // wider than the client area.
    const int values = std::max(client - names, sizeHintForColumn(kValueColumn));
    horizontalHeader()->resizeSection(kNameColumn, std::max(0, client - values));
    horizontalHeader()->resizeSection(kValueColumn, values);
}

}  // namespace kavrim::ui
