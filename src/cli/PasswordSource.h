// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/SensorModbusInterface.h"

namespace kavrim::cli {

// The passwords the command-line tool sends: each from the environment variable
// KAVRIM_DEVICE_PASSWORD, KAVRIM_CALIBRATION_PASSWORD or KAVRIM_MANUFACTURER_PASSWORD when it is
// set (one run's choice), else the one kavrim-setup keeps in the user's settings, else the
// installed default. Never from the command line, where other users could see them.
AccessPasswords ResolvePasswords();

// Empty when the defaults file is there; else "no defaults file (looked for PATH)", which says
// why a password that nothing else gives is unknown.
std::string MissingDefaultsNote();

}  // namespace kavrim::cli
