// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>
#include <functional>
#include <vector>

#include "core/device/DeviceWriteOutcome.h"
#include "ui/PageTest.h"
#include "ui/device/ModbusDialog.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/device/ModbusRdListCtrl.h"

namespace kavrim::ui::test {

// A write outcome box as the user saw it, with the write marks of the grid at that moment.
struct SeenOutcome {
    QString text;
    MessageIcon icon;
    std::vector<CellImage> images;  // column 1 of every row
    QString linkStatus;             // the main window's status line
};

// The main window on the device parameter tab against the stand-in detector. Tests may change
// the settings store before StartOnDeviceTab().
class DevicePageTest : public PageTest {
  protected:
    explicit DevicePageTest(TestHistory history = TestHistory::kOwnFile) : PageTest(history) {}

    // Starts the main window and selects the device tab, whose read starts at once.
    void StartOnDeviceTab(bool fastExchange = true);
    // Waits until the running device operation has ended and the page shows a complete read.
    void WaitForRead();

    ModbusDialog& Page() { return PageAt<ModbusDialog>(CKavrimTekSetupDlg::kDeviceTab); }
    ModbusListCtrl* Grid() { return Page().ParameterGrid(); }
    ModbusRdListCtrl* ReadBack() { return Page().ReadBackGrid(); }
    // As the user's editor would commit it: a text, or the key of a drop-down item.
    void EditValue(int row, const QVariant& value);
    void SetGroup(int row, bool checked);
    // The Modbus writes (function 6 or 16) the detector was asked for.
    std::vector<TracedRequest> TracedWrites() const;

    std::vector<SeenOutcome> outcomes_;
    // The questions the page asked before writing, and how they are answered (OK unless a test
    // says otherwise).
    std::vector<QString> questions_;
    bool answerQuestions_ = true;
    // When set, decides the answer to each question instead.
    std::function<bool(const QString&)> answerQuestion_;
    // How many writes the detector had been asked for when each question came.
    std::vector<std::size_t> writesAtQuestions_;
};

}  // namespace kavrim::ui::test
