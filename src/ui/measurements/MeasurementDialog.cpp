/*
 * Ties the engine's polling to the page being active, and lets a key start it again.
 */
#include "ui/measurements/MeasurementDialog.h"

#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {

MeasurementDialog::MeasurementDialog(Settings& settings, QWidget* parent)
    : Page(settings, parent) {}

void MeasurementDialog::Activate() {
    // Subscribed before the start, so that state changes caused by the start reach this page.
    Subscriber().Subscribe({kEngineStateChanged, kSequenceEnded, kDeviceStateChanged});
    GetEngine().StartMeasurements();
}

void MeasurementDialog::Deactivate() {
    GetEngine().StopOperation();
}

void MeasurementDialog::OnKey(int key) {
    if (key == ForwardedKeyEvent::kF2) {
        GetEngine().StartMeasurements();
    }
}

}  // namespace kavrim::ui
