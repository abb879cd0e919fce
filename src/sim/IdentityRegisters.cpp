// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/IdentityRegisters.h"

#include <vector>

#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/SeededRandom.h"

namespace kavrim::sim {
namespace {

constexpr std::size_t kPairRegisters = 2;

// A stored item that a protected write replaces as a whole.
void AllowProtectedWrites(RegisterBank& bank, const AccessControl& access, std::uint16_t start,
                          std::size_t registers) {
    bank.MapHolding(
        start, static_cast<std::uint32_t>(registers),
        access.Protect([&bank, start, registers](std::uint16_t address,
                                                 std::span<const std::uint16_t> values) {
            // A non-zero result is the exception code to answer with; returning it here leaves the
            // stored item untouched, so no partial write gets in.
            if (const std::uint8_t problem =
                    CheckWholeItem(start, registers, address, values.size())) {
                return problem;
            }
            bank.SetRegisters(start, values);
            return std::uint8_t{0};
        }));
}

}  // namespace

DevEui SeededDevEui(std::uint64_t seed) {
    // "KT7" and five bytes of the seed's.
    DevEui eui{0x4B, 0x54, 0x37};
    SeededRandom random(seed ^ 0xDE7E01ull);
    for (std::size_t i = 3; i < eui.size(); ++i) {
        // Keeps only the low byte of each draw. The same seed yields the same sequence and so the
        // same identifier.
        eui[i] = static_cast<std::uint8_t>(random.Next());
    }
    return eui;
}

void InstallIdentity(RegisterBank& bank, const AccessControl& access,
                     const DetectorIdentity& identity, std::uint64_t seed) {
    using namespace detector;
    bank.SetText(kFirmwareVersion, kVersionTextRegisters, identity.firmwareVersion);
    bank.SetText(kModuleFirmwareVersion, kVersionTextRegisters, identity.moduleFirmwareVersion);
    bank.SetText(kSerialNumber, kSerialNumberRegisters, identity.serialNumber);
    AllowProtectedWrites(bank, access, kSerialNumber, kSerialNumberRegisters);
    bank.SetPair(kVerificationDate, identity.verificationDate);
    AllowProtectedWrites(bank, access, kVerificationDate, kPairRegisters);
    // An identifier given in the setup wins; the seeded one is only a fallback and is not written
    // back to the identity.
    const DevEui eui = identity.devEui.value_or(SeededDevEui(seed));
    bank.SetImage(kDevEui, eui);
}

}  // namespace kavrim::sim
