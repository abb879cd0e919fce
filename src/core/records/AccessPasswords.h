// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kavrim {

// The three access passwords the engine sends with protected commands.
struct AccessPasswords {
    std::string device;        // access unlock and lock of the detector (first 8 characters)
    std::string manufacturer;  // loading a sensor's factory settings
    std::string calibration;   // sensor selection and every protected sensor command

    friend bool operator==(const AccessPasswords&, const AccessPasswords&) = default;
};

}  // namespace kavrim
