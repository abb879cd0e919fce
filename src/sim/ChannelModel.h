// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "sim/AccessControl.h"
#include "sim/ChannelRecords.h"
#include "sim/DetectorTime.h"
#include "sim/ParameterBlocks.h"
#include "sim/ReadingModel.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

// The detector's channels as the tool sees them: by polled slot. Slot n is the channel of the
// n-th set bit of SensorsMask (bits 0..7), so a change of the mask moves channels between slots
// at once.
//
//   0x1000 + n  channel record of slot n, read and written whole (protected); a slot beyond the
//               polled channels answers exception 2
//   0x1200      status bytes, one per slot, 0 beyond the polled channels
//   0x1280      values, one float per slot, FFFFFFFF beyond the polled channels; any part of
//               the eight slots may be asked for
//
// Readings change once per channel polling period (MePeriod), so a status read and the value
// read after it describe the same sample.
class ChannelModel {
  public:
    ChannelModel(const ChannelSetups& setups, const ParameterBlocks& blocks,
                 const ReadingModel& readings, const DetectorTime& time);

    ChannelSetups& Channels() { return channels_; }
    const ChannelSetups& Channels() const { return channels_; }

    std::optional<int> ChannelOfSlot(int slot) const;
    // The polled channels in slot order, at most eight.
    std::vector<int> PolledChannels() const;
    // The sample of a slot now; a slot beyond the polled channels has none (status 0).
    ChannelSample SampleSlot(int slot) const;

    void Install(RegisterBank& bank, const AccessControl& access);

  private:
    std::uint8_t ReadRecord(int slot, std::uint16_t address, std::span<std::uint16_t> out) const;
    std::uint8_t WriteRecord(int slot, std::uint16_t address,
                             std::span<const std::uint16_t> values);
    double SampleTime() const;

    ChannelSetups channels_;
    const ParameterBlocks& blocks_;
    const ReadingModel& readings_;
    const DetectorTime& time_;
};

}  // namespace kavrim::sim
