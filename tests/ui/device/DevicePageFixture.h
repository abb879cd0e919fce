#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/device/DeviceWriteOutcome.h"
#include "sim/SimThread.h"
#include "ui/UiFixture.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/device/ModbusDialog.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/device/ModbusRdListCtrl.h"

namespace kavrim::ui::test {

// A Modbus write (function 6 or 16) the stand-in detector was asked for.
struct TracedWrite {
    int address = -1;
    int result = -1;  // -1: no answer went out
};

// A write outcome box as the user saw it, with the write marks of the grid at that moment.
struct SeenOutcome {
    WriteOutcome outcome;
    QString text;
    std::vector<CellImage> images;  // column 1 of every row
};

// The main window on the device parameter tab, against the stand-in detector in this process
// with a request trace. Tests may change the settings store before StartOnDeviceTab().
class DevicePageTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main window, starts it and selects the device tab, whose read starts at once.
    void StartOnDeviceTab(bool fastExchange = true);
    // Waits until the running device operation has ended and the page shows a complete read.
    void WaitForRead();

    kavrim::Engine& Engine() { return settings_->GetEngine(); }
    ModbusDialog* Page() const;
    ModbusListCtrl* Grid() const { return Page()->ParameterGrid(); }
    ModbusRdListCtrl* ReadBack() const { return Page()->ReadBackGrid(); }
    // A key pressed on the page, as the user types it.
    void Key(Qt::Key key);
    // What the application sends the main window for a function key, without a key press.
    void ForwardedKey(int code);
    void Click(int id);
    // As the user's editor would commit it: a text, or the key of a drop-down item.
    void EditValue(int row, const QVariant& value);
    void SetGroup(int row, bool checked);

    std::vector<TracedWrite> TracedWrites() const;
    void WithDetector(const std::function<void(sim::SimDetector&)>& action);
    // What a fresh read of the settings file holds.
    std::unique_ptr<SettingsStore> StoredSettings() const { return folder_.MakeStore(); }

    TemporarySettings folder_;
    std::string traceFile_;
    sim::SimThread sim_;
    std::uint16_t simPort_ = 0;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<CKavrimTekSetupDlg> window_;
    std::vector<SeenOutcome> outcomes_;
};

}  // namespace kavrim::ui::test
