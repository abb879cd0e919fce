#include "sim/SimDetector.h"

#include "sim/DefaultRegisters.h"
#include "sim/LinkCommands.h"

namespace kavrim::sim {

SimDetector::SimDetector() {
    SeedDefaultRegisters(bank_);
    AddLinkCommands(textCommands_, settings_);
}

}  // namespace kavrim::sim
