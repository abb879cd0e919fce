// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/device/DeviceWriteOutcome.h"
#include "ui/kit/Interaction.h"

namespace kavrim::ui {

// The text of a write outcome, shared by the device and the sensor page.
QString WriteOutcomeText(WriteOutcome outcome);

// The outcome box of a write (caption "Запись"): the information icon for a success, the error
// icon otherwise. Returns when it has been closed.
void ShowWriteOutcome(Interaction& interaction, QWidget* parent, WriteOutcome outcome);

}  // namespace kavrim::ui
