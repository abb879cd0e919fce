// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace kavrim {

// The user's base folders as the desktop's base directory rules name them: the variable when it
// holds an absolute path (relative values are ignored), else the folder under the home folder.
// $XDG_CONFIG_HOME or ~/.config: settings.
std::filesystem::path UserConfigFolder();
// $XDG_STATE_HOME or ~/.local/state: logs and other state worth keeping between runs.
std::filesystem::path UserStateFolder();
// $XDG_DATA_HOME or ~/.local/share: data the programs keep for the user (the service history).
std::filesystem::path UserDataFolder();

// Makes the folder and the folders above it that are missing, each readable by the user only
// (0700, whatever the umask): for folders that hold passwords or keys. True when it is there.
bool MakePrivateFolders(const std::filesystem::path& folder);

}  // namespace kavrim
