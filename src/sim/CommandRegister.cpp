// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/CommandRegister.h"

#include <array>
#include <vector>

#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

constexpr std::uint8_t kKnownJournals =
    detector::kJournalMaskEvents | detector::kJournalMaskMeasurements;

}  // namespace

bool CommandRegister::IsExecuting() const {
    // A code of 0 means no command has been accepted yet. With a duration of 300 and a start at
    // 1000, the result is true up to 1299 and false from 1300.
    return code_ != 0 && clock_->NowMs() - startedMs_ < durationMs_;
}

std::uint8_t CommandRegister::Write(std::uint16_t address, std::span<const std::uint16_t> values) {
    using namespace detector;
    if (const std::uint8_t problem =
            CheckWholeItem(kCommand, kCommandRegisters, address, values.size())) {
        return problem;
    }
    const std::vector<std::uint8_t> bytes = WireBytesFromRegisters(values);
    const auto code =
        static_cast<std::uint16_t>(layout::LoadField(bytes, layout::command_register::kCode));
    const auto mask =
        static_cast<std::uint8_t>(layout::LoadField(bytes, layout::command_register::kArgument));
    // The two known bits make up the mask 3, so a mask of 4 is refused and 3 clears both journals.
    // A refused write returns before any state changes, so the register keeps showing the previous
    // command.
    if (code != kCommandClearJournals || (mask & ~kKnownJournals) != 0) {
        return kExceptionIllegalValue;
    }
    code_ = code;
    argument_ = mask;
    // The start time is set before the callback runs, so the duration counts from acceptance. A
    // command accepted while another is running starts the time again.
    startedMs_ = clock_->NowMs();
    clear_(mask);
    return 0;
}

void CommandRegister::Install(RegisterBank& bank, const AccessControl& access) {
    using namespace detector;
    bank.MapInput(kCommand, kCommandRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      using namespace layout::command_register;
                      std::array<std::uint8_t, kSize> image{};
                      layout::StoreField(image, kCode, code_);
                      layout::StoreField(image, kArgument, argument_);
                      layout::StoreField(image, kExecuting, IsExecuting() ? 1 : 0);
                      ServeImage(image, kCommand, address, out);
                      return std::uint8_t{0};
                  });
    bank.MapHolding(
        kCommand, kCommandRegisters,
        access.Protect([this](std::uint16_t address, std::span<const std::uint16_t> values) {
            return Write(address, values);
        }));
}

}  // namespace kavrim::sim
