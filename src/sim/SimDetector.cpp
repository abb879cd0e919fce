// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/SimDetector.h"

#include "sim/LinkCommands.h"

namespace kavrim::sim {

SimDetector::SimDetector() : SimDetector(DetectorSetup{}) {}

SimDetector::SimDetector(const DetectorSetup& setup) {
    AddLinkCommands(textCommands_, settings_);
    // The fallback looks model_ up on each call, so it can be set before Configure builds the
    // first model and still reaches the new model after any later Configure.
    textCommands_.SetFallback(
        [this](std::string_view line) { return model_->Modules().Answer(line); });
    Configure(setup);
}

void SimDetector::Configure(const DetectorSetup& setup) {
    bank_ = RegisterBank();
    settings_ = DetectorSettings{};
    settings_.modbusAddress = setup.modbusAddress;
    model_ = std::make_unique<DetectorModel>(setup, settings_);
    model_->Install(bank_);
    // Stored registers go in after Install, so they replace what the model put at the same
    // addresses.
    for (const StoredRegisters& stored : setup.storedRegisters) {
        bank_.SetRegisters(stored.address, stored.registers);
        if (stored.writable) {
            bank_.AllowWrites(stored.address);
        }
    }
}

}  // namespace kavrim::sim
