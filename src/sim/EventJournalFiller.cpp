// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/EventJournalFiller.h"

#include <algorithm>

#include "core/journals/EventMessages.h"
#include "sim/SeededRandom.h"
#include "sim/ServiceSession.h"
#include "sim/UsageTimeline.h"

namespace kavrim::sim {
namespace {

// When today's service session begins, after switching on.
constexpr std::int64_t kServiceStartSeconds = 300;
// The battery-normal event after switching on, once the charger has done its work overnight.
constexpr std::int64_t kBatteryCheckSeconds = 45;
// A sensor fault that clears itself lasts this long, at most a fifth of the working day.
constexpr std::int64_t kFaultSeconds = 1200;

constexpr double kLowBatteryChance = 0.4;
constexpr double kFaultChance = 0.35;
// Ordinary days hold about this many events; with it the filler sees how far back it must go.
constexpr std::int64_t kEventsPerOrdinaryDay = 3;
// A journal should not reach back further than this; longer ones get shorter "days".
constexpr std::int64_t kMaxDaysBack = 3650;

std::uint32_t Seconds(std::int64_t time) {
    return static_cast<std::uint32_t>(time);
}

class DayPlanner {
  public:
    DayPlanner(const EventJournalSources& sources, const UsageTimeline& timeline)
        : sources_(sources), timeline_(timeline) {}

    // Yesterday always ends on a low battery, so that today starts with a normal one.
    bool LowBatteryAtEnd(std::int64_t daysBack) const {
        return daysBack == 1 || Chance(daysBack, 1) < kLowBatteryChance;
    }

    // Switching on `daysBack` days ago: the power-off record of the session before (written
    // on start, carrying the time the power went) and the power-on record.
    void SwitchOn(std::int64_t daysBack, std::vector<ModbusJournalRecord>& day) const {
        const std::int64_t start = timeline_.SessionStart(daysBack);
        day.push_back(
            {Seconds(start), kEventPowerOff, Seconds(timeline_.SessionEnd(daysBack + 1)), 0});
        day.push_back({Seconds(start + 1), kEventPowerOn, 0, 0});
        if (LowBatteryAtEnd(daysBack + 1)) {
            day.push_back({Seconds(start + kBatteryCheckSeconds), kEventBattery, 0, 0});
        }
    }

    std::vector<ModbusJournalRecord> Today() const {
        std::vector<ModbusJournalRecord> day;
        SwitchOn(0, day);
        SeededRandom random(sources_.seed ^ 0x5E55ull);
        const std::vector<ModbusJournalRecord> service =
            ServiceSessionEvents(sources_.blocks, sources_.channels,
                                 timeline_.SessionStart(0) + kServiceStartSeconds, random);
        day.insert(day.end(), service.begin(), service.end());
        return day;
    }

    std::vector<ModbusJournalRecord> OrdinaryDay(std::int64_t daysBack) const {
        std::vector<ModbusJournalRecord> day;
        SwitchOn(daysBack, day);
        const std::int64_t start = timeline_.SessionStart(daysBack);
        const std::int64_t working = timeline_.WorkingSeconds();
        const std::vector<int> polled = sources_.channels.PolledChannels();
        if (!polled.empty() && Chance(daysBack, 2) < kFaultChance) {
            const auto pick = static_cast<std::size_t>(Chance(daysBack, 3) * polled.size());
            const auto channel = static_cast<std::uint32_t>(polled[pick]);
            const std::int64_t from =
                start + working * 3 / 10 + static_cast<std::int64_t>(Chance(daysBack, 4) * 600);
            const std::int64_t lasting = std::min(kFaultSeconds, working / 5);
            day.push_back({Seconds(from), kEventChannelFault, channel, 1});
            day.push_back({Seconds(from + lasting), kEventChannelFault, channel, 0});
        }
        if (LowBatteryAtEnd(daysBack)) {
            day.push_back({Seconds(start + working * 93 / 100), kEventBattery, 1, 0});
        }
        return day;
    }

  private:
    double Chance(std::int64_t daysBack, std::uint64_t which) const {
        return HashUnit(sources_.seed ^ 0xDA75ull, static_cast<std::uint64_t>(daysBack), which);
    }

    const EventJournalSources& sources_;
    const UsageTimeline& timeline_;
};

// A day length that keeps a journal of `records` events within kMaxDaysBack real days.
std::int64_t DayLengthFor(std::uint32_t records) {
    const std::int64_t days = records / kEventsPerOrdinaryDay + 1;
    if (days <= kMaxDaysBack) {
        return UsageTimeline::kDaySeconds;
    }
    return std::max<std::int64_t>(kMaxDaysBack * UsageTimeline::kDaySeconds / days, 600);
}

}  // namespace

std::vector<ModbusJournalRecord> MakeEventJournal(std::uint32_t records,
                                                  const EventJournalSources& sources) {
    const UsageTimeline timeline(sources.now, DayLengthFor(records));
    const DayPlanner planner(sources, timeline);
    std::vector<std::vector<ModbusJournalRecord>> days = {planner.Today()};
    std::size_t total = days.front().size();
    for (std::int64_t daysBack = 1; total < records; ++daysBack) {
        days.push_back(planner.OrdinaryDay(daysBack));
        total += days.back().size();
    }
    std::vector<ModbusJournalRecord> journal;
    journal.reserve(total);
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        journal.insert(journal.end(), day->begin(), day->end());
    }
    journal.erase(journal.begin(), journal.end() - records);
    return journal;
}

std::vector<std::uint8_t> FillEventJournal(std::uint32_t records,
                                           const EventJournalSources& sources) {
    std::vector<std::uint8_t> images;
    images.reserve(static_cast<std::size_t>(records) * ModbusJournalRecord::kImageSize);
    for (const ModbusJournalRecord& record : MakeEventJournal(records, sources)) {
        const auto image = EncodeJournalRecord(record);
        images.insert(images.end(), image.begin(), image.end());
    }
    return images;
}

}  // namespace kavrim::sim
