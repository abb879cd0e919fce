// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the window tests, on which every page test stands: a stand-in detector in this
// process with its request trace, the application context with a settings file of the test's own
// and the scripted interaction service, and the main window started against the detector as the
// program starts it. A page test needs only:
//
//   class MeasurementPageTest : public test::PageTest {};
//
//   TEST_F(MeasurementPageTest, F2RestartsPolling) {
//       StartOn(CKavrimTekSetupDlg::kMeasurementsTab);
//       ForwardedKey(ForwardedKeyEvent::kF2);
//       EXPECT_TRUE(WaitUntil([&] { return Engine().LinkState() == kSeqMeasurements; }));
//       Screenshot("measurements-page");  // build/tests/output/measurements-page.png
//   }
//
// Waits are on conditions (WaitUntil) or deliver what was posted (DeliverPosted); nothing
// sleeps for a fixed time. Boxes, file dialogs and modal dialogs never open: answer them with
// Ask().AnswerMessage / AnswerOpenFile / AnswerSaveFile / AnswerModal and read Ask().Calls().

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "ScriptedInteraction.h"
#include "support/InProcessSim.h"
#include "support/TemporaryFolder.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/page/Settings.h"

namespace kavrim::ui::test {

using kavrim::test::TracedRequest;

// Processes events until `condition` holds or the limit passes; the condition's last value.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = 10'000);
// Delivers every event posted so far (the notifications the worker has posted, and what their
// handlers post in turn).
void DeliverPosted();
// Saves what `widget` shows as build/tests/output/<name>.png for a person to look at; the path.
QString Screenshot(QWidget& widget, const QString& name);
// The texts that a visible control of `root` does not show whole (a button, check box or label
// too small for its text, a tab caption cut short, the chosen item of a drop-down list cut under
// its arrow, a list cell in sight narrower than its text, a control partly outside what its
// parents show and cannot be scrolled to),
// each with the control's id; empty when every text can be read.
std::vector<QString> CutOffTexts(const QWidget& root);
// The shown controls a user works with (buttons, check boxes, drop-down lists, edits, and with
// `withTabs` the tab bars) of `root` in its own window that `covering` (screen coordinates) lies
// over, each by its class and id; empty when it covers none.
std::vector<QString> ControlsUnder(const QRect& covering, const QWidget& root,
                                   bool withTabs = false);

class PageTest : public ::testing::Test {
  protected:
    // The service history the program runs with: a file of the test's own, none (off), or one
    // it cannot open.
    enum class TestHistory { kOwnFile, kOff, kUnusable };
    explicit PageTest(TestHistory history = TestHistory::kOwnFile);
    ~PageTest() override;

    // Starts the main window as the program does (link settings to the detector, Initialise,
    // shown) and selects `tab`, whose page starts its work at once.
    void StartOn(int tab, bool fastExchange = true);
    // The detector's link settings in the application's settings, as if chosen before.
    void UseTheDetector(bool fastExchange = true);
    // Only the main window, not started: for the start-up itself.
    CKavrimTekSetupDlg& MakeWindow();

    CKavrimTekSetupDlg& Window() { return *window_; }
    template <typename P>
    P& PageAt(int tab) {
        auto* page = dynamic_cast<P*>(window_->PageAt(tab));
        EXPECT_NE(page, nullptr) << "tab " << tab;
        return *page;
    }
    Page& CurrentPage() { return *window_->PageAt(window_->CurrentTab()); }

    Settings& Context() { return *settings_; }
    kavrim::Engine& Engine() { return settings_->GetEngine(); }
    ScriptedInteraction& Ask() { return *interaction_; }
    kavrim::test::InProcessSim& Sim() { return sim_; }
    std::vector<TracedRequest> Trace() const { return sim_.Trace(); }
    // The detector goes away and comes back at the same address with these faults of the link
    // (a lost link that recovers, a busy detector, dropped answers); its state starts afresh.
    void RestartSim(const sim::FaultOptions& faults = {});
    // A fresh read of the settings file.
    std::unique_ptr<SettingsStore> StoredSettings() const;
    const kavrim::test::TemporaryFolder& Folder() const { return folder_; }

    // The engine back in idle after the running operation, its sequence ended.
    bool WaitForIdle();
    // A key pressed as the user presses it, on the widget that has the focus (the current
    // page when nothing has it); the function key it forwards has been handled on return, and
    // nothing else has been delivered yet.
    void Key(Qt::Key key);
    // What the application sends the main window for a function key, without a key press.
    void ForwardedKey(int code);
    // A button or check box of the current page clicked by its id.
    void Click(int id);
    QString Screenshot(const QString& name) { return test::Screenshot(*window_, name); }

  private:
    kavrim::test::TemporaryFolder folder_{"kavrim-ui"};
    kavrim::test::InProcessSim sim_;
    ScriptedInteraction* interaction_ = nullptr;  // owned by the settings
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<CKavrimTekSetupDlg> window_;
};

}  // namespace kavrim::ui::test
