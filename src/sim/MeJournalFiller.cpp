// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/MeJournalFiller.h"

#include <algorithm>

#include "core/journals/JournalRecords.h"
#include "sim/UsageTimeline.h"

namespace kavrim::sim {
namespace {

using me_journal::kChannels5To8Flag;
using me_journal::kGlonassFlag;

// Builds a journal by walking back from the present in store periods and keeping the instants at
// which the timeline has a session. Once enough are found they are put in time order, and each is
// encoded as one or two records from the channel, reading and environment models. Whatever exceeds
// the requested number is then cut from the old end. Nothing is kept between calls; the result
// follows from the sources and the record count.
constexpr int kSlots = ModbusMeJournalRecord::kSlots;
constexpr std::uint32_t kUnitCodeBits = 0x7;

// `half` picks which polled channels fill the slots: slot 2 of half 1 is entry 6 of the polled
// list. Slots beyond the end of that list keep the record's defaults.
ModbusMeJournalRecord MakeRecord(const MeJournalSources& sources, const std::vector<int>& polled,
                                 std::int64_t time, std::int64_t sinceOn, int half) {
    ModbusMeJournalRecord record;
    record.time = static_cast<std::uint32_t>(time);
    const bool warmingUp = sinceOn < UsageTimeline::kWarmUpSeconds;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::size_t index =
            static_cast<std::size_t>(half) * kSlots + static_cast<std::size_t>(slot);
        if (index >= polled.size()) {
            break;
        }
        const int channel = polled[index];
        const ChannelSetup& setup = sources.channels.Channels()[static_cast<std::size_t>(channel)];
        const std::uint32_t unit =
            layout::LoadField(setup.record, layout::channel_record::kDisplayUnit) & kUnitCodeBits;
        // Three bits per slot from bit 16 up, so unit code 5 in slot 2 is 5 << 22. This comes
        // before the warm-up test because the unit is stored even when the reading is absent.
        record.flags |= unit << (16 + 3 * slot);
        if (warmingUp) {
            continue;
        }
        const ChannelSample sample =
            sources.readings.Sample(setup, channel, static_cast<double>(time));
        record.readings[static_cast<std::size_t>(slot)] = sample.value;
        // Threshold marks take four bits per slot from bit 0 up, below the unit codes; those of
        // slot 1 start at bit 4.
        record.flags |= sample.marks << (4 * slot);
    }
    if (half == 1) {
        record.flags |= kChannels5To8Flag;
    }
    // Before the first fix the position fields are left at the record's defaults.
    if (sinceOn >= UsageTimeline::kFirstFixSeconds) {
        const Position position = sources.environment.PositionAt(static_cast<double>(time));
        record.latitude = position.latitude;
        record.longitude = position.longitude;
        // A sample without a latitude does not get the flag, even if the model reports GLONASS.
        if (position.glonass && position.latitude != kAbsentWord) {
            record.flags |= kGlonassFlag;
        }
    }
    return record;
}

}  // namespace

std::vector<std::uint8_t> FillMeJournal(std::uint32_t records, const MeJournalSources& sources) {
    const std::vector<int> polled = sources.channels.PolledChannels();
    const std::size_t perInstant = polled.size() > static_cast<std::size_t>(kSlots) ? 2 : 1;
    // A period of 0 would divide by zero below, and a negative one would walk forward in time.
    const std::int64_t period = std::max<std::int64_t>(sources.storePeriod, 1);
    const UsageTimeline timeline(sources.now);

    // The stored instants, newest first: every period while the detector was on.
    std::vector<std::pair<std::int64_t, std::int64_t>> instants;  // time, session
    // Rounds down to a multiple of the period: 1000 with period 30 gives 990. Adding the period
    // before the second remainder keeps this right for times before 1970, so -10 gives -30.
    std::int64_t time = sources.now - (sources.now % period + period) % period;
    // Counts records, not instants, so with two records an instant it can overshoot by one: 5
    // records need 3 instants, which make 6 images. Periods without a session add nothing and are
    // stepped over.
    while (instants.size() * perInstant < records) {
        if (const std::optional<std::int64_t> session = timeline.SessionAt(time)) {
            instants.emplace_back(time, *session);
        }
        time -= period;
    }
    std::reverse(instants.begin(), instants.end());

    std::vector<std::uint8_t> images;
    images.reserve(instants.size() * perInstant * ModbusMeJournalRecord::kImageSize);
    for (const auto& [instant, session] : instants) {
        // Warm-up and first fix are measured from the start of the session the instant belongs to,
        // so both begin anew with each session.
        const std::int64_t sinceOn = instant - timeline.SessionStart(session);
        for (std::size_t half = 0; half < perInstant; ++half) {
            const auto image = EncodeMeJournalRecord(
                MakeRecord(sources, polled, instant, sinceOn, static_cast<int>(half)));
            images.insert(images.end(), image.begin(), image.end());
        }
    }
    // The oldest instant may have lost its first half to the ring.
    const std::size_t excess = images.size() - records * ModbusMeJournalRecord::kImageSize;
    images.erase(images.begin(), images.begin() + static_cast<std::ptrdiff_t>(excess));
    return images;
}

}  // namespace kavrim::sim
