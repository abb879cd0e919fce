// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ParameterBlocks.h"

#include <algorithm>
#include <vector>

#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

// One block kept as its image: read in any part, written only whole.
void InstallImage(RegisterBank& bank, const AccessControl& access, std::uint16_t start,
                  std::uint16_t registers, std::span<std::uint8_t> image) {
    // The handlers capture a span, not the bytes, so a read sees the latest write. The storage
    // behind the image must stay alive and in place for as long as the bank can call them.
    bank.MapInput(start, registers,
                  [image, start](std::uint16_t address, std::span<std::uint16_t> out) {
                      ServeImage(image, start, address, out);
                      return std::uint8_t{0};
                  });
    // Only the write handler is wrapped by the access control; the read handler above is mapped
    // without it.
    bank.MapHolding(
        start, registers,
        access.Protect([image, start, registers](std::uint16_t address,
                                                 std::span<const std::uint16_t> values) {
            // Tested before the copy, so a refused write leaves the image as it was.
            if (const std::uint8_t problem =
                    CheckWholeItem(start, registers, address, values.size())) {
                return problem;
            }
            const std::vector<std::uint8_t> bytes = WireBytesFromRegisters(values);
            // The shorter length bounds the copy, so neither buffer is overrun if the two sizes
            // differ.
            std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
            return std::uint8_t{0};
        }));
}

}  // namespace

ParameterBlocks::ParameterBlocks(std::uint64_t seed, const BlockPatches& common,
                                 const BlockPatches& communication, const BlockPatches& lorawan)
    : common_(DefaultCommonBlock()),
      communication_(DefaultCommunicationBlock(seed)),
      lorawan_(DefaultLoRaWanBlock(seed)) {
    // Patches go on after the defaults are built, so a patched value wins over the default one.
    // The seed shapes only the communication and LoRaWAN defaults.
    ApplyPatches(common_, common);
    ApplyPatches(communication_, communication);
    ApplyPatches(lorawan_, lorawan);
}

void ParameterBlocks::Install(RegisterBank& bank, const AccessControl& access) {
    using namespace detector;
    // The bank keeps views of this object's members, so the object must outlive the bank's use of
    // them and must not be moved after this call.
    InstallImage(bank, access, kCommonBlock, kCommonBlockRegisters, common_);
    InstallImage(bank, access, kCommunicationBlock, kCommunicationBlockRegisters, communication_);
    InstallImage(bank, access, kLoRaWanBlock, kLoRaWanBlockRegisters, lorawan_);
}

}  // namespace kavrim::sim
