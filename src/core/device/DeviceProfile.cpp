// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceProfile.h"

#include "core/device/DeviceParameters.h"

namespace kavrim {

// Walks the parameter table and writes each default through the row's member pointer, so the table
// decides what a new profile holds.
DeviceProfile::DeviceProfile() {
    for (const DeviceParameter& parameter : DeviceParameters()) {
        if (parameter.IsText()) {
            this->*parameter.text = TextDefault(parameter);
        } else {
            this->*parameter.number = parameter.numberDefault;
        }
    }
}

}  // namespace kavrim
