// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

namespace kavrim {

// Who may read a file the program creates.
enum class FileAccess {
    kShared,   // 0666 less the umask, as a plainly created file
    kPrivate,  // 0600: it holds a password or a key
};

// Writes the whole file or nothing: the bytes go to a new file beside the target, which then
// replaces the target in one rename. A failure at any point leaves the old file as it was and
// removes the new one. A symbolic link is written through: its target is replaced, the link
// stays. A file that is replaced keeps its mode; a new one gets `access`. False on any failure,
// with errno telling why.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       FileAccess access = FileAccess::kShared);

// Whether WriteFileAtomically could write `path` now: a new file can be made in its folder and
// the path is no folder. For a check before long work whose result goes there; false with
// errno telling why.
[[nodiscard]] bool CanWriteFileAtomically(const std::filesystem::path& path);

// The file a path names once its symbolic links are followed (at most 40 of them); the path
// itself when it is no link.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace kavrim
