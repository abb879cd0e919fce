// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/PolyProfiles.h"

#include <algorithm>

namespace kavrim {
namespace {

// Keeps lists of named lamp coefficient sets, in memory as vectors and in the key-value store as
// numbered records. WritePolyProfiles and ReadPolyProfiles take their section and key names from
// the same helpers, so both sides stay in step as long as those helpers are used. Saving and
// finding a single profile work on the vector alone; a change reaches the store when the list is
// written again.
std::string_view SectionOf(PolyProfileList list) {
    return list == PolyProfileList::kOksikLmp ? "OksikLmpProfiles" : "LmpProfiles";
}

std::string NameKey(std::size_t record) {
    return "Name_" + std::to_string(record);
}

// Both numbers count from 0, so the last coefficient of the third record is "Value_2_4".
std::string ValueKey(std::size_t record, std::size_t coefficient) {
    return "Value_" + std::to_string(record) + "_" + std::to_string(coefficient);
}

}  // namespace

std::size_t PutPolyProfile(std::vector<LmpPolyProfile>& profiles, const LmpPolyProfile& profile) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (profiles[i].name == profile.name) {
            profiles[i].values = profile.values;
            return i;
        }
    }
    profiles.push_back(profile);
    return profiles.size() - 1;
}

const LmpPolyProfile* FindPolyProfile(const std::vector<LmpPolyProfile>& profiles,
                                      std::string_view name) {
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [&](const LmpPolyProfile& p) { return p.name == name; });
    // The pointer leads into the caller's vector, so an append that moves the elements, as
    // PutPolyProfile can cause, makes it invalid.
    return found != profiles.end() ? &*found : nullptr;
}

std::vector<LmpPolyProfile> ReadPolyProfiles(const KeyValueStore& store, PolyProfileList list) {
    const std::string_view section = SectionOf(list);
    // Clamping at 0 matters for the cast below: a negative count would become a huge unsigned loop
    // limit.
    const std::int64_t count =
        std::clamp<std::int64_t>(store.ReadInteger(section, "Count", 0), 0, kMaxPolyProfiles);
    std::vector<LmpPolyProfile> profiles;
    for (std::size_t record = 0; record < static_cast<std::size_t>(count); ++record) {
        LmpPolyProfile profile;
        profile.name = store.ReadText(section, NameKey(record), "");
        // Skipping closes the gap, so positions can differ from record numbers: with record 1
        // unnamed, record 2 lands at position 1.
        if (profile.name.empty()) {
            continue;
        }
        for (std::size_t j = 0; j < profile.values.size(); ++j) {
            profile.values[j] = store.ReadText(section, ValueKey(record, j), "");
        }
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

void WritePolyProfiles(KeyValueStore& store, PolyProfileList list,
                       const std::vector<LmpPolyProfile>& profiles) {
    const std::string_view section = SectionOf(list);
    // Keys left by a longer list are not removed here; the smaller count keeps the reader from
    // looking at them.
    store.PutInteger(section, "Count", static_cast<std::int64_t>(profiles.size()));
    for (std::size_t record = 0; record < profiles.size(); ++record) {
        store.PutText(section, NameKey(record), profiles[record].name);
        for (std::size_t j = 0; j < profiles[record].values.size(); ++j) {
            store.PutText(section, ValueKey(record, j), profiles[record].values[j]);
        }
    }
}

}  // namespace kavrim
