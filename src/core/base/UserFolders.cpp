// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kavrim {
namespace {

// Finds the user's base folders and creates private folders. Each public lookup hands its variable
// and its fallback to BaseFolder, which turns to HomeFolder only when the variable gives no
// absolute path. With neither HOME nor a password entry the home is empty, and the result is a
// relative path such as .config.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
        return home;
    }
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return {};
}

std::filesystem::path BaseFolder(const char* variable, const std::filesystem::path& underHome) {
    if (const char* value = std::getenv(variable); value != nullptr && *value) {
        std::filesystem::path folder(value);
        if (folder.is_absolute()) {
            return folder;
        }
    }
    return HomeFolder() / underHome;
}

}  // namespace

std::filesystem::path UserConfigFolder() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserStateFolder() {
    return BaseFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

std::filesystem::path UserDataFolder() {
    return BaseFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

bool MakePrivateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) {
        return !folder.empty();
    }
    const std::filesystem::path parent = folder.parent_path();
    // create_directory makes one level only, so parents come first; the recursion ends at an
    // existing folder, an empty parent or a root that is its own parent.
    if (!parent.empty() && parent != folder && !MakePrivateFolders(parent)) {
        return false;
    }
    if (!std::filesystem::create_directory(folder, error)) {
        // Creation also yields false when the folder appeared after the check above, which still
        // counts as success.
        return std::filesystem::is_directory(folder, error);
    }
    // Reached only for a folder made here, so folders that were there before keep their modes.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return true;
}

}  // namespace kavrim
