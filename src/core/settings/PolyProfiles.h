#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/settings/KeyValueStore.h"

namespace kavrim {

// A named set of the five polynomial coefficients of a sensor's lamp (texts as the user typed
// them).
struct LmpPolyProfile {
    std::string name;
    std::array<std::string, 5> values;

    friend bool operator==(const LmpPolyProfile&, const LmpPolyProfile&) = default;
};

// The two lists the settings store keeps: sections "LmpProfiles" and "OksikLmpProfiles".
enum class PolyProfileList {
    kLmp,
    kOksikLmp,
};

// A damaged count cannot make reading run away: at most this many records are looked at.
inline constexpr std::int64_t kMaxPolyProfiles = 1000;

// Records with an empty name are skipped.
std::vector<LmpPolyProfile> ReadPolyProfiles(const KeyValueStore& store, PolyProfileList list);
// The records in list order, numbered from 0.
void WritePolyProfiles(KeyValueStore& store, PolyProfileList list,
                       const std::vector<LmpPolyProfile>& profiles);

}  // namespace kavrim
