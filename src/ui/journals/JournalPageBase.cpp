#include "ui/journals/JournalPageBase.h"

#include <QPushButton>

#include "ui/kit/ButtonPage.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {

JournalPageBase::JournalPageBase(Engine& engine, QtMessagePoster& poster, const Journal& journal,
                                 QWidget* parent)
    : Page(engine, poster, parent), journal_(journal) {}

void JournalPageBase::OnKey(int key) {
    if (key == ForwardedKeyEvent::kF2) {
        PressButton(this, kRead);
    } else if (key == ForwardedKeyEvent::kEscape) {
        PressButton(this, kAbort);
    }
}

void JournalPageBase::Activate() {
    Refresh();
    UpdateControls();
    Subscriber().Subscribe({kEngineStateChanged, journal_.progressCode, journal_.recordsCode});
    if (!HasRows()) {
        StartRead();
    }
}

void JournalPageBase::Deactivate() {
    GetEngine().StopOperation();
}

void JournalPageBase::OnNotification(const Notification& notification) {
    if (notification.code == kEngineStateChanged) {
        UpdateControls();
    }
    Refresh();
}

void JournalPageBase::UpdateControls() {
    Engine& engine = GetEngine();
    if (auto* read = Control<QPushButton>(this, kRead)) {
        read->setEnabled(engine.CanStart(journal_.operation));
    }
    if (auto* abort = Control<QPushButton>(this, kAbort)) {
        abort->setEnabled(engine.State() == journal_.engineState);
    }
    if (auto* clear = Control<QPushButton>(this, kClear)) {
        clear->setEnabled(engine.CanStart(Operation::kClearJournals));
    }
}

}  // namespace kavrim::ui
