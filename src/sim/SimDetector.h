// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sim/DetectorModel.h"
#include "sim/DetectorSetup.h"
#include "sim/RegisterBank.h"
#include "sim/TextCommandTable.h"

namespace kavrim::sim {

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
// A fresh one is a detector in daily use (DetectorSetup's defaults): identification, a running
// clock, parameter blocks, five polled channels with live readings, environment and position,
// journals of a few hundred records, the link commands and a sensor module in every channel of
// the channel mask behind the pass-through.
class SimDetector {
  public:
    SimDetector();
    explicit SimDetector(const DetectorSetup& setup);
    SimDetector(const SimDetector&) = delete;
    SimDetector& operator=(const SimDetector&) = delete;

    // Starts over as a detector built from `setup`: every register, setting and journal.
    void Configure(const DetectorSetup& setup);

    RegisterBank& Bank() { return bank_; }
    TextCommandTable& TextCommands() { return textCommands_; }
    DetectorSettings& Settings() { return settings_; }
    const DetectorSettings& Settings() const { return settings_; }
    DetectorModel& Model() { return *model_; }
    // How late the answer to the last text line goes out (a slow sensor module); 0 after it is
    // taken.
    std::uint32_t TakeTextAnswerDelayMs() { return model_->Modules().TakeAnswerDelayMs(); }

  private:
    RegisterBank bank_;
    TextCommandTable textCommands_;
    DetectorSettings settings_;
    std::unique_ptr<DetectorModel> model_;
};

}  // namespace kavrim::sim
