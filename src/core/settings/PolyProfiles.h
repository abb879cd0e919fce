// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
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

// Saving a profile: the coefficients of the first profile with exactly that name are replaced
// where it stands; a new name is appended at the end. The index of the saved profile.
std::size_t PutPolyProfile(std::vector<LmpPolyProfile>& profiles, const LmpPolyProfile& profile);
// The first profile with exactly that name; nullptr when there is none.
const LmpPolyProfile* FindPolyProfile(const std::vector<LmpPolyProfile>& profiles,
                                      std::string_view name);

// Records with an empty name are skipped.
std::vector<LmpPolyProfile> ReadPolyProfiles(const KeyValueStore& store, PolyProfileList list);
// The records in list order, numbered from 0.
void WritePolyProfiles(KeyValueStore& store, PolyProfileList list,
                       const std::vector<LmpPolyProfile>& profiles);

}  // namespace kavrim
