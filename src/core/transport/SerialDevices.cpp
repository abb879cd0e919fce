// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transport/SerialDevices.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kavrim {
namespace {

// Builds the list of serial device paths by matching the names in /dev against these prefixes and
// sorting each group by its number; the order here is the order of the groups in the result.
constexpr std::array<std::string_view, 4> kPrefixes = {"rfcomm", "ttyUSB", "ttyACM", "ttyS"};

// The number after the prefix, or -1 when the rest is not a number.
long NumberAfter(const std::string& name, std::string_view prefix) {
    // A bare prefix with no digits is refused here, so stol never gets an empty string.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    const std::string digits = name.substr(prefix.size());
    // At most six digits, so the number fits a long and stol cannot throw.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        digits.size() > 6) {
        return -1;
    }
    return std::stol(digits);
}

}  // namespace

std::vector<std::string> ListSerialDevices() {
    std::vector<std::string> devices;
    std::error_code error;
    std::vector<std::string> names;
    // If /dev cannot be opened, the error code keeps this from throwing and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        names.push_back(entry.path().filename().string());
    }
    for (const std::string_view prefix : kPrefixes) {
        std::vector<std::pair<long, std::string>> found;
        for (const std::string& name : names) {
            if (const long number = NumberAfter(name, prefix); number >= 0) {
                found.emplace_back(number, "/dev/" + name);
            }
        }
        // Pairs compare by number first, so ttyUSB2 comes before ttyUSB10.
        std::sort(found.begin(), found.end());
        for (auto& [number, path] : found) {
            devices.push_back(std::move(path));
        }
    }
    return devices;
}

}  // namespace kavrim
