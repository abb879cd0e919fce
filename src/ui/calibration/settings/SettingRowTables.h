// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "ui/calibration/settings/SettingRow.h"

namespace kavrim::ui {

// The rows of each sensor type's settings panel, with their control ids, read and write codes,
// option lists and the values the options write.
std::span<const SettingRow> ElchemRows();
std::span<const SettingRow> OksikRows();
std::span<const SettingRow> OptoRows();
std::span<const SettingRow> SemiRows();
std::span<const SettingRow> TCatBrdgRows();
std::span<const SettingRow> TCatpwrRows();

}  // namespace kavrim::ui
