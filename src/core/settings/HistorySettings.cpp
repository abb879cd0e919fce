// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/HistorySettings.h"

namespace kavrim {
namespace {

// Loads and saves the service history's settings. Intervals are checked on reading but written as
// given, so one out of range is stored and then comes back as its default.
constexpr std::string_view kSection = "History";
// Longer than any calibration or verification interval; keeps the day arithmetic in range.
constexpr std::int64_t kMaxIntervalDays = 100 * 365;

int ReadInterval(const KeyValueStore& store, std::string_view key, int fallback) {
    const std::int64_t days = store.ReadInteger(kSection, key, fallback);
    // Tested while still 64 bits wide, so the cast can't lose anything: 36500 is kept, while 0, -1
    // and 36501 give the fallback.
    return days > 0 && days <= kMaxIntervalDays ? static_cast<int>(days) : fallback;
}

}  // namespace

HistorySettings ReadHistorySettings(const KeyValueStore& store) {
    HistorySettings settings;
    settings.database = store.ReadText(kSection, "Database", "");
    settings.enabled = store.ReadInteger(kSection, "Enabled", 1) != 0;
    settings.technician = store.ReadText(kSection, "Technician", "");
    // The field's initial value is passed as the fallback, so the default intervals are set in one
    // place, the struct.
    settings.calibrationIntervalDays =
        ReadInterval(store, "CalibrationIntervalDays", settings.calibrationIntervalDays);
    settings.verificationIntervalDays =
        ReadInterval(store, "VerificationIntervalDays", settings.verificationIntervalDays);
    return settings;
}

void WriteHistorySettings(KeyValueStore& store, const HistorySettings& settings) {
    store.PutText(kSection, "Database", settings.database);
    store.PutInteger(kSection, "Enabled", settings.enabled ? 1 : 0);
    store.PutText(kSection, "Technician", settings.technician);
    store.PutInteger(kSection, "CalibrationIntervalDays", settings.calibrationIntervalDays);
    store.PutInteger(kSection, "VerificationIntervalDays", settings.verificationIntervalDays);
}

}  // namespace kavrim
