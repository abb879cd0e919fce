/*
 * Runs what the journal pages have in common: it builds the controls, starts or aborts a read, and
 * keeps the buttons in step with the engine. Activation refreshes the page, subscribes to the
 * engine state and this journal's codes, and starts a read if there are no rows. Each notification
 * refreshes the page again, and leaving it stops the engine's operation.
 */
#include "ui/journals/JournalPageBase.h"

#include "ui/kit/KeyForwarder.h"
#include "ui/kit/PressButton.h"

namespace kavrim::ui {
namespace {

// Returns the page so that the controls can be built within the initialiser of read_, the first
// button declared; the lookups of the other two rely on that order.
QWidget* Built(QWidget* page, std::span<const ControlSpec> controls) {
    BuildControls(page, controls);
    return page;
}

}  // namespace

JournalPageBase::JournalPageBase(Settings& settings, const Journal& journal,
                                 std::span<const ControlSpec> controls, QWidget* parent)
    : Page(settings, parent),
      journal_(journal),
      read_(RequireControl<QPushButton>(Built(this, controls), kRead)),
      abort_(RequireControl<QPushButton>(this, kAbort)),
      clear_(RequireControl<QPushButton>(this, kClear)) {
    connect(read_, &QPushButton::clicked, this, [this] { Read(); });
    connect(abort_, &QPushButton::clicked, this,
            [this] { GetEngine().AbortOperation(journal_.engineState, journal_.sequence); });
}

void JournalPageBase::OnKey(int key) {
    if (key == ForwardedKeyEvent::kF2) {
        PressButton(read_);
    } else if (key == ForwardedKeyEvent::kEscape) {
        PressButton(abort_);
    }
}

void JournalPageBase::Activate() {
    Refresh();
    UpdateControls();
    Subscriber().Subscribe({kEngineStateChanged, journal_.progressCode, journal_.recordsCode});
    // HasRows() is false unless a page overrides it, and such a page reads its journal on every
    // activation.
    if (!HasRows()) {
        StartRead();
    }
}

void JournalPageBase::Deactivate() {
    GetEngine().StopOperation();
}

void JournalPageBase::OnNotification(const Notification& notification) {
    // Progress and record notifications leave the buttons as they are.
    if (notification.code == kEngineStateChanged) {
        UpdateControls();
    }
    Refresh();
}

void JournalPageBase::UpdateControls() {
    read_->setEnabled(MayStart(journal_.operation));
    // Enabled only during this page's own read, so the button cannot abort another operation.
    abort_->setEnabled(GetEngine().State() == journal_.engineState);
    clear_->setEnabled(MayStart(Operation::kClearJournals));
}

}  // namespace kavrim::ui
