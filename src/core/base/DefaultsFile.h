#pragma once

#include <filesystem>

#include "core/base/IniFile.h"

namespace kavrim {

// The defaults file installed with the program. Looked for in $KAVRIM_DEFAULTS_FILE, then
// beside the installed program (../share/kavrim-setup/kavrim-defaults.ini), then in the source
// tree the program was built from. Empty when there is none.
std::filesystem::path FindDefaultsFile();

// Its content; empty when there is no defaults file.
const IniFile& Defaults();

}  // namespace kavrim
