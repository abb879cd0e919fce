// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetectorFixture.h"

#include <nlohmann/json.hpp>

#include "core/base/ByteOrder.h"

namespace kavrim::sim::test {

// Joins an in-process detector and a Modbus master for a test, and wraps requests so that the test
// gets result codes and raw bytes. Start completes the state text with a fixed time and the test
// password where they are absent, saves it, starts the simulator from that file and connects the
// master. The other requests use that link and `unit`, so Start comes first. Calling it again
// drops the old master, then stops the old simulator. An address in the options beats the one in
// the state.
void DetectorFixture::Start(const std::string& state, SimOptions options) {
    master.reset();
    sim.Stop();
    nlohmann::json json = nlohmann::json::parse(state);
    if (!json.contains("fixed_time")) {
        json["fixed_time"] = kFixedTime;
    }
    if (!json.contains("device_password")) {
        json["device_password"] = kTestPassword;
    }
    const std::string path = dir.File("state.json");
    WriteFile(path, json.dump());
    options.stateFile = path;
    SetupFailure failure;
    const std::optional<SimEndpoints> endpoints = sim.Start(options, &failure);
    ASSERT_TRUE(endpoints.has_value()) << failure.message;
    unit = json.contains("modbus_address") ? json["modbus_address"].get<std::uint8_t>() : 1;
    if (options.modbusAddress) {
        unit = *options.modbusAddress;
    }
    master = std::make_unique<ModbusAsciiMaster>(FastPacing());
    ASSERT_TRUE(master->OpenTcp(kLoopback, endpoints->tcpPort));
}

std::uint8_t DetectorFixture::Read(std::uint16_t address, std::uint16_t registers,
                                   std::vector<std::uint8_t>& image) {
    // Two bytes a register. ReadImage gets a bare pointer, so the buffer must have its full size
    // before the call.
    image.assign(2u * registers, 0);
    return master->ReadImage(unit, address, registers, image.data(), false);
}

std::vector<std::uint8_t> DetectorFixture::ReadOk(std::uint16_t address, std::uint16_t registers) {
    std::vector<std::uint8_t> image;
    EXPECT_EQ(Read(address, registers, image), 0) << "read at 0x" << std::hex << address;
    return image;
}

std::uint8_t DetectorFixture::Write(std::uint16_t address, const std::vector<std::uint8_t>& image) {
    return master->WriteImage(unit, address, static_cast<std::uint16_t>(image.size() / 2),
                              image.data(), false);
}

std::uint8_t DetectorFixture::Unlock(const std::string& password) {
    return master->AccessWrite(unit, true, password, false);
}

std::uint8_t DetectorFixture::Lock() {
    return master->AccessWrite(unit, false, "", false);
}

void DetectorFixture::WithDetector(const std::function<void(SimDetector&)>& action) {
    ASSERT_TRUE(sim.WithDetector(action));
}

std::uint32_t Word(const std::vector<std::uint8_t>& image, std::size_t index) {
    // The index counts 32-bit fields: field 2 is bytes 8 to 11 and needs an image of at least 12
    // bytes. A field that does not fit gives kAbsentValue instead of a read past the end.
    return 4 * index + 4 <= image.size() ? LoadLe32(image.data() + 4 * index) : kAbsentValue;
}

float FloatWord(const std::vector<std::uint8_t>& image, std::size_t index) {
    return FloatFromBits(Word(image, index));
}

}  // namespace kavrim::sim::test
