// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/SimThread.h"

namespace kavrim::sim::test {

// The device password the fixture gives its detectors.
inline constexpr const char* kTestPassword = "pw-8chars-and-more";
// 2024-06-10 06:13:20 UTC: the instant the fixture's detectors stand still at.
inline constexpr std::int64_t kFixedTime = 1718000000;

// A simulated detector in-process, served on TCP, and the tool's own master (fast pacing)
// talking to it.
class DetectorFixture : public ::testing::Test {
  protected:
    // Starts a detector from a state text; unless the text says otherwise its time stands still
    // at kFixedTime and its device password is kTestPassword.
    void Start(const std::string& state = "{}", SimOptions options = TestOptions());

    // Function 4; the image is the answer's bytes in wire order.
    std::uint8_t Read(std::uint16_t address, std::uint16_t registers,
                      std::vector<std::uint8_t>& image);
    // Function 4 that must succeed.
    std::vector<std::uint8_t> ReadOk(std::uint16_t address, std::uint16_t registers);
    // Function 16 of a whole image (an even number of bytes).
    std::uint8_t Write(std::uint16_t address, const std::vector<std::uint8_t>& image);
    std::uint8_t Unlock(const std::string& password = kTestPassword);
    std::uint8_t Lock();

    void WithDetector(const std::function<void(SimDetector&)>& action);

    TemporaryFolder dir;
    SimThread sim;
    std::unique_ptr<ModbusAsciiMaster> master;
    std::uint8_t unit = 1;
};

// Little-endian 32-bit field `index` of an image.
std::uint32_t Word(const std::vector<std::uint8_t>& image, std::size_t index);
float FloatWord(const std::vector<std::uint8_t>& image, std::size_t index);

}  // namespace kavrim::sim::test
