#include "core/settings/PolyProfiles.h"

#include <algorithm>

namespace kavrim {
namespace {

std::string_view SectionOf(PolyProfileList list) {
    return list == PolyProfileList::kOksikLmp ? "OksikLmpProfiles" : "LmpProfiles";
}

std::string NameKey(std::size_t record) {
    return "Name_" + std::to_string(record);
}

std::string ValueKey(std::size_t record, std::size_t coefficient) {
    return "Value_" + std::to_string(record) + "_" + std::to_string(coefficient);
}

}  // namespace

std::vector<LmpPolyProfile> ReadPolyProfiles(const KeyValueStore& store, PolyProfileList list) {
    const std::string_view section = SectionOf(list);
    const std::int64_t count =
        std::clamp<std::int64_t>(store.ReadInteger(section, "Count", 0), 0, kMaxPolyProfiles);
    std::vector<LmpPolyProfile> profiles;
    for (std::size_t record = 0; record < static_cast<std::size_t>(count); ++record) {
        LmpPolyProfile profile;
        profile.name = store.ReadText(section, NameKey(record), "");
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
    store.PutInteger(section, "Count", static_cast<std::int64_t>(profiles.size()));
    for (std::size_t record = 0; record < profiles.size(); ++record) {
        store.PutText(section, NameKey(record), profiles[record].name);
        for (std::size_t j = 0; j < profiles[record].values.size(); ++j) {
            store.PutText(section, ValueKey(record, j), profiles[record].values[j]);
        }
    }
}

}  // namespace kavrim
