// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

#include "core/journals/JournalRecords.h"

namespace kavrim::test {

inline std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Journal times are shown in local time; the tests pin the zone while they run.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadOld_ = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (hadOld_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::string old_;
    bool hadOld_ = false;
};

// A measurement record: readings fill the slots from 0 (the rest stay absent, kAbsentWord);
// flags carry marks, units and the channels 5-8 bit.
struct MeRecordFields {
    std::uint32_t time = 0;
    std::initializer_list<std::uint32_t> readings = {};
    std::uint32_t flags = 0;
    std::uint32_t latitude = kAbsentWord;
    std::uint32_t longitude = kAbsentWord;
};

inline ModbusMeJournalRecord MeRecord(const MeRecordFields& fields) {
    ModbusMeJournalRecord record;
    record.time = fields.time;
    std::size_t slot = 0;
    for (const std::uint32_t reading : fields.readings) {
        if (slot < record.readings.size()) {
            record.readings[slot++] = reading;
        }
    }
    record.flags = fields.flags;
    record.latitude = fields.latitude;
    record.longitude = fields.longitude;
    return record;
}

// Flags bits of one slot: threshold marks and unit code.
constexpr std::uint32_t SlotFlags(int slot, std::uint32_t marks, std::uint32_t unit) {
    return marks << (4 * slot) | unit << (16 + 3 * slot);
}

}  // namespace kavrim::test
