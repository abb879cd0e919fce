// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ChannelModel.h"

#include <algorithm>
#include <array>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

constexpr std::uint16_t kValueRegisters = 2 * detector::kChannelSlots;

}  // namespace

ChannelModel::ChannelModel(const ChannelSetups& setups, const ParameterBlocks& blocks,
                           const ReadingModel& readings, const DetectorTime& time)
    : channels_(setups), blocks_(blocks), readings_(readings), time_(time) {}

std::optional<int> ChannelModel::ChannelOfSlot(int slot) const {
    const std::vector<int> polled = PolledChannels();
    // The negative test comes first because the cast would turn a negative slot into a huge index.
    if (slot < 0 || static_cast<std::size_t>(slot) >= polled.size()) {
        return std::nullopt;
    }
    return polled[static_cast<std::size_t>(slot)];
}

std::vector<int> ChannelModel::PolledChannels() const {
    const std::uint32_t mask = blocks_.SensorsMask();
    std::vector<int> polled;
    for (int channel = 0; channel < kPhysicalChannels; ++channel) {
        // The shift is applied before the bitwise and. With mask 0b0101 the result is {0, 2}, so
        // slot 1 is channel 2. Mask bits above the eighth are ignored.
        if ((mask >> channel & 1u) != 0) {
            polled.push_back(channel);
        }
    }
    return polled;
}

// Rounds the current time down to a multiple of the polling period, so all requests within one
// period sample the same instant. With a period of 5, times 1000 to 1004 all give 1000.
double ChannelModel::SampleTime() const {
    // A period of zero or less is raised to 1, which keeps the remainder below from dividing by
    // zero.
    const std::int64_t period = std::max(1, blocks_.Get(CommonField::kMePeriod));
    const std::int64_t now = time_.NowSeconds();
    // The double remainder makes the result round down for negative times too: with now -3 and
    // period 5 the inner step gives 2, and the sample time is -5.
    return static_cast<double>(now - (now % period + period) % period);
}

ChannelSample ChannelModel::SampleSlot(int slot) const {
    const std::optional<int> channel = ChannelOfSlot(slot);
    if (!channel) {
        return {};
    }
    return readings_.Sample(channels_[static_cast<std::size_t>(*channel)], *channel, SampleTime());
}

std::uint8_t ChannelModel::ReadRecord(int slot, std::uint16_t address,
                                      std::span<std::uint16_t> out) const {
    // The slot is resolved before the size is checked, so a write to a slot with no channel gets
    // the illegal address exception whatever its length.
    const std::optional<int> channel = ChannelOfSlot(slot);
    if (!channel) {
        return kExceptionIllegalAddress;
    }
    ServeImage(channels_[static_cast<std::size_t>(*channel)].record,
               static_cast<std::uint16_t>(detector::kChannelRecordBase + slot), address, out);
    return 0;
}

std::uint8_t ChannelModel::WriteRecord(int slot, std::uint16_t address,
                                       std::span<const std::uint16_t> values) {
    const std::optional<int> channel = ChannelOfSlot(slot);
    if (!channel) {
        return kExceptionIllegalAddress;
    }
    if (const std::uint8_t problem =
            CheckWholeItem(static_cast<std::uint16_t>(detector::kChannelRecordBase + slot),
                           detector::kChannelRecordRegisters, address, values.size())) {
        return problem;
    }
    const std::vector<std::uint8_t> bytes = WireBytesFromRegisters(values);
    ChannelRecord& record = channels_[static_cast<std::size_t>(*channel)].record;
    // The copy takes record.size() bytes without looking at how many arrived, so it depends on the
    // whole-item check above. Only the record is replaced; the channel's fault flag and module
    // setup stay. The record belongs to the channel, not the slot, and follows it when the mask
    // changes.
    std::copy_n(bytes.begin(), record.size(), record.begin());
    return 0;
}

void ChannelModel::Install(RegisterBank& bank, const AccessControl& access) {
    using namespace detector;
    for (int slot = 0; slot < kChannelSlots; ++slot) {
        // Neighbouring slots start one address apart although a record spans many registers, so an
        // address selects a record and is not a position in one continuous table. Each handler
        // therefore captures its own slot number.
        const auto start = static_cast<std::uint16_t>(kChannelRecordBase + slot);
        bank.MapInput(start, kChannelRecordRegisters,
                      [this, slot](std::uint16_t address, std::span<std::uint16_t> out) {
                          return ReadRecord(slot, address, out);
                      });
        bank.MapHolding(start, kChannelRecordRegisters,
                        access.Protect([this, slot](std::uint16_t address,
                                                    std::span<const std::uint16_t> values) {
                            return WriteRecord(slot, address, values);
                        }));
    }
    bank.MapInput(kChannelStatus, kChannelStatusRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      std::array<std::uint8_t, 2 * kChannelStatusRegisters> image{};
                      for (int slot = 0; slot < kChannelSlots; ++slot) {
                          image[static_cast<std::size_t>(slot)] = SampleSlot(slot).status;
                      }
                      ServeImage(image, kChannelStatus, address, out);
                      return std::uint8_t{0};
                  });
    bank.MapInput(kChannelValues, kValueRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      std::array<std::uint8_t, 2 * kValueRegisters> image{};
                      for (int slot = 0; slot < kChannelSlots; ++slot) {
                          // Each value is stored as a 32-bit pattern, least significant byte
                          // first, four bytes per slot: slot 2 starts at byte 8. Empty slots are
                          // stored as well, because their default sample carries the marker for no
                          // value.
                          StoreLe32(image.data() + 4 * slot, SampleSlot(slot).value);
                      }
                      ServeImage(image, kChannelValues, address, out);
                      return std::uint8_t{0};
                  });
}

}  // namespace kavrim::sim
