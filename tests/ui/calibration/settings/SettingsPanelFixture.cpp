// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/SettingsPanelFixture.h"

#include <QLabel>

#include "sim/SimDetector.h"
#include "ui/kit/EngineEvent.h"

namespace kavrim::ui::test {
namespace {

// Answers the end of every sequence with CompleteOperation, as the main window does.
class OperationCompleter final : public QObject {
  public:
    OperationCompleter(Settings& context)
        : engine_(context.GetEngine()), subscriber_(this, context.Poster(), context.GetEngine()) {
        subscriber_.Subscribe({kSequenceEnded});
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == EngineEvent::EventType()) {
            // No check of the notification's kind is needed, because the subscriber asks for
            // kSequenceEnded alone.
            engine_.CompleteOperation();
            return true;
        }
        return QObject::event(event);
    }

  private:
    kavrim::Engine& engine_;
    NotificationSubscriber subscriber_;
};

}  // namespace

SettingsPanelTest::SettingsPanelTest()
    : completer_(std::make_unique<OperationCompleter>(Context())) {}

SettingsPanelTest::~SettingsPanelTest() {
    // The panel goes while the engine still exists and before its operation is stopped, so no
    // panel is left to react to the shutdown.
    panel_.reset();
    Engine().StopOperation();
    Engine().CloseLink();
}

// May be called again within one test: a panel already shown stays, and the engine is linked to
// the new module.
void SettingsPanelTest::StartModule(const nlohmann::json& module) {
    // The link goes with the detector it led to.
    Engine().StopOperation();
    Engine().CloseLink();
    Sim().Stop();
    // The detector counts channels from 1 and the engine from 0, so channel 1 here is the one
    // SetSensorChannel(0) and RereadSensor(0) address.
    const nlohmann::json state = {
        {"channels", nlohmann::json::array({{{"channel", 1}, {"module", module}}})}};
    // Written before Start, which is given this file's path in its options.
    kavrim::test::WriteFile(Sim().StateFile(), state.dump());
    sim::SimOptions options = kavrim::test::InProcessSim::DefaultOptions();
    options.stateFile = Sim().StateFile();
    std::string failure;
    ASSERT_TRUE(Sim().Start(options, &failure)) << failure;

    Context().link = Sim().TcpLink();
    Context().CopyLinkToEngine();
    Context().CopyPasswordsToEngine();
    Engine().SetState(kEngineIdle);
    ASSERT_TRUE(Engine().StartSensorAccess());
    Engine().SetSensorChannel(0);
    DeliverPosted();
}

void SettingsPanelTest::Reread() {
    ASSERT_TRUE(Engine().RereadSensor(0));
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
}

void SettingsPanelTest::ShowPanel() {
    panel_->show();
    // Being enabled is what makes a settings panel live; showing it is a separate step.
    panel_->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel_.get()));
    DeliverPosted();
}

void SettingsPanelTest::Press(int id, QWidget* root) {
    auto* button = RequireControl<QAbstractButton>(root != nullptr ? root : panel_.get(), id);
    // QAbstractButton::click() does nothing on a disabled button, so without this check a test
    // expecting no requests could pass for the wrong reason.
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
    ASSERT_TRUE(WaitForIdle()) << id;
    // Idle is not enough: the panel learns of results through posted events, so they are delivered
    // before the caller looks at its texts.
    DeliverPosted();
}

void SettingsPanelTest::Choose(int listId, int item, QWidget* root) {
    // This emits currentIndexChanged but not activated, which Qt keeps for the user's own choice;
    // a test that needs activated emits it itself.
    RequireControl<QComboBox>(root != nullptr ? root : panel_.get(), listId)->setCurrentIndex(item);
}

void SettingsPanelTest::Type(int editId, const QString& text, QWidget* root) {
    RequireControl<QLineEdit>(root != nullptr ? root : panel_.get(), editId)->setText(text);
}

QString SettingsPanelTest::Text(int id, QWidget* root) {
    QWidget* control = RequireControl(root != nullptr ? root : panel_.get(), id);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    return {};
}

// Reads the simulated module's own state, not the panel's text, so it proves that a write arrived.
// StartModule must have run, since module 1 is dereferenced unchecked.
std::string SettingsPanelTest::ModuleSetting(SensorParameter parameter) {
    std::string setting;
    EXPECT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
        setting = detector.Model().Modules().ModuleOf(1)->Setting(parameter);
    }));
    return setting;
}

// Pass a TraceSize() taken before the action: with a mark of 5 and 7 requests traced, only those
// at 5 and 6 are considered, and other kinds are dropped.
std::vector<std::string> SettingsPanelTest::TextRequests(std::size_t from) const {
    const std::vector<TracedRequest> trace = Trace();
    std::vector<std::string> texts;
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].kind == "text") {
            texts.push_back(trace[i].text);
        }
    }
    return texts;
}

void SettingsPanelTest::Look(const QString& name, QWidget* widget) {
    QWidget& shown = widget != nullptr ? *widget : *panel_;
    test::Screenshot(shown, name);
    EXPECT_EQ(CutOffTexts(shown), std::vector<QString>{}) << name.toStdString();
}

}  // namespace kavrim::ui::test
