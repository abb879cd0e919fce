// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/DefaultsFile.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace kavrim {
namespace {

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool IsFile(const std::filesystem::path& path) {
    // The error_code overload makes an unreachable path count as no file instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path DefaultsFileLookedFor() {
    if (const char* chosen = std::getenv("KAVRIM_DEFAULTS_FILE"); chosen != nullptr && *chosen) {
        return chosen;
    }
    return (ExecutableDirectory() / "../share/kavrim-setup/kavrim-defaults.ini").lexically_normal();
}

std::filesystem::path FindDefaultsFile() {
    const std::filesystem::path path = DefaultsFileLookedFor();
    return IsFile(path) ? path : std::filesystem::path();
}

const IniFile& Defaults() {
    // Loaded on the first call, so later changes to the variable or file have no effect.
    static const IniFile defaults = [] {
        const auto path = FindDefaultsFile();
        return path.empty() ? IniFile() : IniFile::Load(path);
    }();
    return defaults;
}

}  // namespace kavrim
