// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/history/HistoryRecords.h"
#include "core/records/DeviceState.h"
#include "core/records/JournalReadState.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorWriteRequest.h"

namespace kavrim {

class SecretProtection;

// What the recorder makes of the engine's records: plain conversions, no engine, no disk.

// The detector as the device state knows it; empty serial when the serial number was not read.
HistoryDetector DetectorFromState(const DeviceState& state, HistoryTime now);

// All parameters of a device read in the profile file form, passwords and keys protected by
// `secrets` (left out when it is null or cannot protect).
std::string SnapshotProfileText(const DeviceState& state, const SecretProtection* secrets);

// The calibration point a sensor write code sets ("C1", "BB", ...); nullopt for a write that is
// no calibration.
std::optional<std::string> CalibrationPointOf(std::int32_t writeCode);

// The values of a point the sensor state holds valid: C1 gives V1 and C1, R0 its four
// resistances ("R0", "R0_measured", "R0_PLT", "R0_PLT_measured").
std::vector<CalibrationValue> PointValues(const SensorState& state, const std::string& point);
// The sensor's concentration when valid.
std::optional<double> ValidConcentration(const SensorState& state);
// Whether the point's own field (the one the module answers into) holds a valid answer.
bool PointAnswered(const SensorState& state, const std::string& point);

// The substance and range of a channel record ("CO", "0-500"); empty when not valid.
std::string ChannelSubstance(const ChannelRecord& record);
std::string ChannelRange(const ChannelRecord& record);

// The records of a journal read, newest first, with their ring positions; stops at the first
// slot not read.
std::vector<ArchivedEvent> ReadEvents(const EventJournalReadState& journal);
std::vector<ArchivedMeasurement> ReadMeasurements(const MeJournalReadState& journal);
// The ring when the read holds all of it (or continued the archive), else nullopt.
template <typename ReadState>
std::optional<JournalRing> WholeRingOf(const ReadState& journal) {
    const auto& buffer = journal.buffer;
    if (journal.status != kJournalReadFinished || !buffer.IsValid()) {
        return std::nullopt;
    }
    std::uint32_t present = 0;
    buffer.WalkNewestFirst(0, buffer.Capacity(), [&](const auto&) { ++present; });
    if (present != buffer.RecordCount() && !journal.continuesArchive) {
        return std::nullopt;
    }
    return JournalRing{buffer.Oldest(), buffer.WritePosition(), buffer.Capacity()};
}

}  // namespace kavrim
