// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "core/base/IniFile.h"

namespace kavrim {

// The defaults file installed with the program. Looked for in $KAVRIM_DEFAULTS_FILE, then
// beside the program (../share/kavrim-setup/kavrim-defaults.ini from its folder, where the build
// tree also has a copy). Empty when there is none.
std::filesystem::path FindDefaultsFile();

// Where FindDefaultsFile looks, found or not, for messages that say a defaults file is missing.
std::filesystem::path DefaultsFileLookedFor();

// Its content; empty when there is no defaults file.
const IniFile& Defaults();

}  // namespace kavrim
