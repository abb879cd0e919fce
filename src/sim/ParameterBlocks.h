// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/modbus/DetectorBlocks.h"
#include "sim/AccessControl.h"
#include "sim/BlockPatch.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

// A fresh detector's parameter blocks: the tool's own profile defaults where it has them
// (time zone 10800, five channels polled, WiFi mode, "192.168.4.100":502, ...), the satellite
// receiver on so that positions show, and passwords and keys made from the seed (no secret is
// written into the program).
CommonBlock DefaultCommonBlock();
CommunicationBlock DefaultCommunicationBlock(std::uint64_t seed);
LoRaWanBlock DefaultLoRaWanBlock(std::uint64_t seed);

// The common (0x1400), communication (0x1500) and LoRaWAN (0x1600) blocks: read, and replaced
// as a whole by a protected write. The common block's SensorsMask decides which channels are
// polled, its periods how often readings change and are stored.
class ParameterBlocks {
  public:
    ParameterBlocks(std::uint64_t seed, const BlockPatches& common,
                    const BlockPatches& communication, const BlockPatches& lorawan);

    CommonBlock& Common() { return common_; }
    const CommonBlock& Common() const { return common_; }
    CommunicationBlock& Communication() { return communication_; }
    const CommunicationBlock& Communication() const { return communication_; }
    LoRaWanBlock& LoRaWan() { return lorawan_; }
    const LoRaWanBlock& LoRaWan() const { return lorawan_; }

    std::int32_t Get(CommonField field) const { return GetCommonField(common_, field); }
    std::uint32_t SensorsMask() const {
        return static_cast<std::uint32_t>(Get(CommonField::kSensorsMask));
    }

    void Install(RegisterBank& bank, const AccessControl& access);

  private:
    CommonBlock common_;
    CommunicationBlock communication_;
    LoRaWanBlock lorawan_;
};

}  // namespace kavrim::sim
