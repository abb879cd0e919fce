// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calibration tab against the stand-in detector, whose sensor modules the test chooses.

#include <QAbstractButton>
#include <QComboBox>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/PageTest.h"
#include "ui/calibration/CalibrationDialog.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui::test {

class CalibrationPageTest : public PageTest {
  protected:
    using Json = nlohmann::json;
    using C = CalibrationDialog;

    // Restarts the detector with these modules: {channel number, module object} pairs.
    void UseModules(const std::vector<std::pair<int, Json>>& modules);
    // Starts on the calibration tab and waits for the first re-read to end.
    void Open();

    C& Page() { return PageAt<C>(CKavrimTekSetupDlg::kCalibrationTab); }
    template <typename Widget>
    Widget* Control(int id) {
        return RequireControl<Widget>(&Page(), id);
    }
    // Chooses a channel (index 0..6) as the user does and waits for its re-read.
    void SelectChannel(int index);
    // Waits for the re-read that is running and the loop request after it.
    void WaitForReread();
    // Waits until the loop runs and the graph has at least `points` points.
    bool WaitForPoints(std::size_t points);
    // The text lines sent to the sensor modules from trace entry `from` on.
    std::vector<std::string> TextRequests(std::size_t from = 0) const;
    // A button of a panel (the panels share ids, so by the panel).
    static void ClickIn(QWidget* panel, int id);
};

}  // namespace kavrim::ui::test
