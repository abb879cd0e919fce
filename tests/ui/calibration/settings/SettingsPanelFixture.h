// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/sensorproto/SensorParameters.h"
#include "ui/PageTest.h"
#include "ui/calibration/panel/CalibrationPageHost.h"
#include "ui/calibration/panel/SettingsPanel.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui::test {

// The calibration page as a settings panel sees it: what the panel asked of it.
class RecordingPageHost final : public CalibrationPageHost {
  public:
    void ResendLoopRequest() override { ++resends; }
    void ExtrasChanged(bool, bool) override { ++extrasChanges; }
    void PidPanelActivated() override { ++pidActivations; }
    void ShowIntlogGraph() override { ++graphRequests; }

    int resends = 0;
    int extrasChanges = 0;
    int pidActivations = 0;
    int graphRequests = 0;
};

// A settings panel hosted alone, as the calibration page would host it, against the stand-in
// detector with a sensor module of the test's choosing in channel 1. The engine's operations are
// completed as the main window completes them.
class SettingsPanelTest : public PageTest {
  protected:
    SettingsPanelTest();
    ~SettingsPanelTest() override;

    // Restarts the detector with `module` (the state file's "module": type, values, log lines)
    // in channel 1, links the engine to it, switches the pass-through on and chooses channel 1.
    void StartModule(const nlohmann::json& module);

    // The page's re-read of the sensor: its type and the values its panels show.
    void Reread();

    // Makes the panel, shows it and enables it, as the page does when the sensor is of its type.
    template <typename Panel>
    Panel& Show() {
        auto panel = std::make_unique<Panel>(Context(), &host, nullptr);
        Panel& made = *panel;
        panel_ = std::move(panel);
        ShowPanel();
        return made;
    }
    SettingsPanel& Panel() { return *panel_; }

    // The controls of the panel (or of `root`) by id, driven as the user drives them. Each
    // command waits until the engine is idle again.
    void Press(int id, QWidget* root = nullptr);
    void Choose(int listId, int item, QWidget* root = nullptr);
    void Type(int editId, const QString& text, QWidget* root = nullptr);
    QString Text(int id, QWidget* root = nullptr);

    // What the module keeps for `parameter` now.
    std::string ModuleSetting(SensorParameter parameter);
    // The text requests the detector got from trace entry `from` on (access codes "***").
    std::vector<std::string> TextRequests(std::size_t from = 0) const;
    std::size_t TraceSize() const { return Trace().size(); }

    // Writes the panel's picture as build/tests/output/<name>.png and expects no text cut off.
    void Look(const QString& name, QWidget* widget = nullptr);

    RecordingPageHost host;

  private:
    void ShowPanel();

    std::unique_ptr<QObject> completer_;
    std::unique_ptr<SettingsPanel> panel_;
};

}  // namespace kavrim::ui::test
