// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace kavrim {

// The product version, one for all three programs (the project version of the build).
struct ProductVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    unsigned tweak = 0;
};

// "0.1.0" or "0.1.0.29", as the build was given it.
std::string_view ProductVersionText();
ProductVersion CurrentProductVersion();

// Two to four decimal components separated by dots, each 0..65535 (the size a version resource
// holds); leading zeros are decimal. Nothing for anything else.
std::optional<ProductVersion> ParseProductVersion(std::string_view text);

}  // namespace kavrim
