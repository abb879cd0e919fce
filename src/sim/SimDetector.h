#pragma once

#include <cstdint>
#include <optional>

#include "sim/RegisterBank.h"
#include "sim/TextCommandTable.h"

namespace kavrim::sim {

inline constexpr std::uint8_t kDefaultModbusAddress = 1;

// What the detector's link commands change.
struct DetectorSettings {
    // The detector answers Modbus frames to this unit only.
    std::uint8_t modbusAddress = kDefaultModbusAddress;
    // "@IWSW": text commands go on to the sensor modules.
    bool passThrough = false;
    // "@MWSW": the channel whose sensor module later commands address.
    std::optional<int> selectedChannel;
};

// The stand-in detector behind both links: its registers, its text commands and its settings.
// A fresh one answers sensibly: identification texts, a serial number, a running clock and the
// link commands.
class SimDetector {
  public:
    SimDetector();
    SimDetector(const SimDetector&) = delete;
    SimDetector& operator=(const SimDetector&) = delete;

    RegisterBank& Bank() { return bank_; }
    TextCommandTable& TextCommands() { return textCommands_; }
    DetectorSettings& Settings() { return settings_; }
    const DetectorSettings& Settings() const { return settings_; }

  private:
    RegisterBank bank_;
    TextCommandTable textCommands_;
    DetectorSettings settings_;
};

}  // namespace kavrim::sim
