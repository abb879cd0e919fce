// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

namespace kavrim {

// Writes the whole file or nothing: the bytes go to a new file beside the target, which then
// replaces the target in one rename. A failure at any point leaves the old file as it was and
// removes the new one. False on any failure.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavrim
