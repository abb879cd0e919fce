// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/DevErrorMessageDlg.h"

#include <QVBoxLayout>

#include "core/sensorproto/SensorFaults.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {

// Builds a window holding just the list, subscribes to sensor state changes and then fills the
// list from the engine's present state. Closing deletes the object, so it must be created with new
// and not used after that.
DevErrorMessageDlg::DevErrorMessageDlg(Settings& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      subscriber_(this, context.Poster(), context.GetEngine()),
      list_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Ошибки сенсора"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    list_->setObjectName(QString::number(kList));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(DialogSize(this, 300, 70));
    // Subscribing before the first Refresh leaves no interval in which a change could be missed.
    subscriber_.Subscribe({kSensorStateChanged});
    Refresh();
}

bool DevErrorMessageDlg::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        if (static_cast<EngineEvent*>(event)->GetNotification().code == kSensorStateChanged) {
            Refresh();
        }
        // Engine events end here whatever their code; only a sensor state change refreshes the
        // list.
        return true;
    }
    return QDialog::event(event);
}

void DevErrorMessageDlg::Refresh() {
    const std::uint32_t mask = context_.GetEngine().CopySensorState().FaultMask();
    // shownMask_ starts at 0, so a sensor without faults causes no rebuild on opening. State
    // changes that leave the faults alone do not disturb the list either.
    if (mask == shownMask_) {
        return;
    }
    shownMask_ = mask;
    ++rebuilds_;
    list_->clear();
    for (std::string_view message : FaultMessages(mask)) {
        // A string_view need not end in a null character, so the length is passed along.
        list_->addItem(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    }
}

}  // namespace kavrim::ui
