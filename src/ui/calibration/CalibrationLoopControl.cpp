// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration page's part in the loop: which controls the sensor and the engine allow, the
// loop request built from the controls and the open extras dialog, the graph's series and points,
// and the extras dialogs themselves.
#include <algorithm>
#include <initializer_list>

#include "core/calibration/LoopRequestBuilder.h"
#include "ui/calibration/CalibrationDialog.h"
#include "ui/calibration/MoreloopDlg.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/ScreenFit.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {

// --- control states ---

void CalibrationDialog::UpdateControlStates() {
    const Engine& engine = GetEngine();
    // Whether the engine could start a re-read decides the channel box and the re-read button
    // alone. The loop controls below also need access_ and an engine that would take a loop
    // request.
    const bool ready = engine.CanStart(Operation::kRereadSensor);
    const bool loopable = access_ && engine.CanStart(Operation::kSetLoopRequest);
    // With no access the capabilities stay all false and the sensor state is not copied at all.
    SensorCapabilities capabilities{false, false, false};
    if (access_) {
        capabilities = CapabilitiesOf(GetEngine().CopySensorState());
    }
    // Cyclic heating and the heating adjustment need both a usable loop and a sensor that can be
    // heated.
    const bool heated = loopable && capabilities.heated;
    channel_->setEnabled(ready);
    ReadButton()->setEnabled(ready);
    cyclic_->setEnabled(heated);
    cyclePeriod_->setEnabled(heated && cyclic_->isChecked());
    concentration_->setEnabled(loopable && capabilities.concentration);
    concentrationOnGraph_->setEnabled(loopable && capabilities.concentration);
    // Cyclic heating runs on the cycle period, so a ticked cyclic box locks the polling period.
    // The tick counts only for a heated sensor: one left over from another sensor does not lock
    // the list.
    pollingPeriod_->setEnabled(loopable && !(capabilities.heated && cyclic_->isChecked()));
    more_->setEnabled(loopable && capabilities.extras);
    for (QWidget* control :
         std::initializer_list<QWidget*>{heatingLabel_, heatingDown_, heatingValue_, heatingUp_}) {
        control->setEnabled(heated);
    }
    // The factory commands wait while a calibration is queued in the loop.
    const bool factory = access_ && engine.CanStart(Operation::kLoadFactorySettings);
    factoryLoad_->setEnabled(factory);
    factorySave_->setEnabled(factory);
    // The caption follows the log state the engine reports, not the last click on the button.
    exchangeLog_->setText(Str(GetEngine().IsExchangeLogOn() ? 204 : 205));
}

// --- the loop request and the graph ---

LoopChoices CalibrationDialog::Choices() const {
    // Gathers the choices both for the loop request and for the graph series, so the two are built
    // from the same controls. Whatever is not set here keeps the default of LoopChoices.
    LoopChoices choices;
    choices.cyclic = cyclic_->isChecked();
    choices.heatingTimeMs = HeatingTimeMs(heatingMs_);
    choices.concentration = concentration_->isChecked();
    // The first open dialog wins. OnMore closes the dialogs of the other families before it opens
    // one, so the order of the families does not normally matter. With none open, no extras are
    // chosen.
    for (std::size_t family = 0; family < extras_.size(); ++family) {
        if (extras_[family] != nullptr) {
            choices.extrasFamily = static_cast<MoreloopFamily>(family);
            choices.extras = extrasChoices_[family];
            break;
        }
    }
    const int polling = pollingPeriod_->currentIndex();
    // currentIndex() is -1 when nothing is selected, hence the check on both ends before the cast.
    // Index 2 gives 500 ms.
    if (polling >= 0 && polling < static_cast<int>(kPollingPeriodsMs.size())) {
        choices.pollingPeriodMs = kPollingPeriodsMs[static_cast<std::size_t>(polling)];
    }
    const int cycle = cyclePeriod_->currentIndex();
    if (cycle >= 0 && cycle < static_cast<int>(kCyclePeriodsMs.size())) {
        choices.cyclePeriodMs = kCyclePeriodsMs[static_cast<std::size_t>(cycle)];
    }
    // A file name chosen earlier stays in loopFile_ but goes into the request only while the
    // button is down.
    if (toFile_->isChecked()) {
        choices.loopFile = loopFile_.toStdString();
    }
    return choices;
}

LoopMeasurementRequest CalibrationDialog::BuildLoopRequest() {
    // The kavrim:: prefix is needed: inside the class the plain name finds this member, which
    // hides the free function that takes the state and the choices.
    return kavrim::BuildLoopRequest(GetEngine().CopySensorState(), Choices());
}

void CalibrationDialog::SendLoopRequest() {
    // Calls may arrive from the event queue after the page has been left; an inactive page must
    // not change the loop.
    if (!IsActive()) {
        return;
    }
    // A refused request means the engine's state differs from what the controls assume, so they
    // are brought up to date.
    if (!GetEngine().SetLoopRequest(BuildLoopRequest())) {
        UpdateControlStates();
    }
}

void CalibrationDialog::RecomputeSeries() {
    graph_->SetSeries(BuildLoopSeries(GetEngine().CopySensorState(), Choices(),
                                      concentrationOnGraph_->isChecked()),
                      -1);
}

void CalibrationDialog::TakePoints() {
    // Takes a fresh copy of the last points each time and hands the graph a complete new set, so
    // nothing has to be merged with what it showed before. The repaint comes after SetPoints so
    // that it works on the new points.
    const auto points = GetEngine().CopyLastPoints(GraphWnd::kShownPointCount);
    SensorCalibrationLoopMeasurements latest;
    for (const auto& point : points) {
        latest.Append(point);
    }
    graph_->SetPoints(latest);
    graph_->RecomputeAndRepaint();
}

// --- the extras dialogs ---

void CalibrationDialog::OnMore() {
    const SensorState state = GetEngine().CopySensorState();
    // Without a valid sensor type no family can be chosen, and a dialog that is already open
    // stays.
    if (!state.sensorType.valid) {
        return;
    }
    MoreloopFamily family{};
    const bool hasFamily = MoreloopFamilyOf(state.Type(), family);
    // Closes every dialog that does not belong to the present sensor. When its type has no family,
    // that is all of them.
    for (int other = 0; other < kMoreloopFamilyCount; ++other) {
        if (!hasFamily || static_cast<MoreloopFamily>(other) != family) {
            CloseExtras(static_cast<MoreloopFamily>(other));
        }
    }
    if (!hasFamily) {
        return;
    }
    // A reference to the slot itself, so the assignment below registers the dialog where Choices()
    // looks for it. A dialog already open for this family is left as it stands.
    auto& dialog = extras_[static_cast<std::size_t>(family)];
    if (dialog != nullptr) {
        return;
    }
    // The constructor already calls ExtrasChanged on this page, before the slot is filled. That
    // works because the page carries the call out at the next turn of the event loop, when
    // Choices() can find the dialog.
    dialog = new MoreloopDlg(Context(), this, family,
                             extrasChoices_[static_cast<std::size_t>(family)], this);
    // Empties the slot as soon as the dialog detaches. The QPointer alone would clear only when
    // the window is destroyed, which after a close by the user comes later; until then the loop
    // would keep its values.
    connect(dialog, &MoreloopDlg::Closed, this,
            [this](MoreloopFamily closed) { extras_[static_cast<std::size_t>(closed)] = nullptr; });
    // Where it covers no control of the page: beside the main window where the screen has room,
    // else over the main window where it covers the fewest controls, from the lower part of the
    // graph on.
    const QRect free = FreeAreaOf(this);
    const QSize frame = dialog->size() + FrameReserve(dialog);
    const QRect main = window()->frameGeometry();
    // QRect::right() is the last column inside the rectangle, so one more is the first column
    // beside the window.
    const QPoint beside(main.right() + 1, graph_->mapToGlobal(QPoint(0, 0)).y());
    // Lines up the dialog's lower edge with the graph's: a graph 300 high and a frame 180 high
    // give an offset of 120. A graph lower than the frame gives 0, its top.
    const QPoint overGraph =
        graph_->mapToGlobal(QPoint(0, std::max(0, graph_->height() - frame.height())));
    if (free.isEmpty()) {
        dialog->move(overGraph);
    } else if (beside.x() + frame.width() > free.right() + 1) {
        // Reached when the place beside the window is too narrow. With main.right() at 999, a
        // frame 400 wide would end at 1400, past a free area whose right() is 1279.
        dialog->move(LeastCovering(overGraph, frame, free, WorkingControls(window())));
    } else {
        dialog->move(InsideArea(beside, frame, free));
    }
    dialog->show();
}

void CalibrationDialog::CloseExtras(MoreloopFamily family) {
    auto& dialog = extras_[static_cast<std::size_t>(family)];
    if (dialog != nullptr) {
        // Deletes at once instead of closing. The destructor detaches the dialog, which emits
        // Closed and so empties this slot before the call returns.
        delete dialog.data();
    }
}

void CalibrationDialog::CloseAllExtras() {
    for (int family = 0; family < kMoreloopFamilyCount; ++family) {
        CloseExtras(static_cast<MoreloopFamily>(family));
    }
}

bool CalibrationDialog::AnyExtrasOpen() const {
    for (const auto& dialog : extras_) {
        if (dialog != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace kavrim::ui
