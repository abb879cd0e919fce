// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/IdentityRegisters.h"
#include "sim/SimServer.h"
#include "sim/SimThread.h"

namespace kavrim::sim {
namespace {

using test::Bytes;
using test::FastPacing;

constexpr std::uint16_t kScratch = 0x2000;  // writable registers for the tests
// More than the 126 registers of the longest request below, so that a request that is too long is
// refused for its count and not for running past the block.
constexpr std::uint16_t kScratchRegisters = 130;
constexpr std::uint16_t kLockedRegister = 0x090E;  // refuses every write with exception 4

enum class Link { kTcp, kPty };

std::string LinkName(const ::testing::TestParamInfo<Link>& testInfo) {
    return testInfo.param == Link::kTcp ? "Tcp" : "Pty";
}

// The detector in-process, served on TCP and a pseudo-terminal, and the tool's own master
// talking to it over the link under test.
class SimServerTest : public ::testing::TestWithParam<Link> {
  protected:
    void SetUp() override {
        SimOptions options = test::TestOptions();
        options.servePty = true;
        Start(options);
    }

    // Can be called again within a test to serve with other options, as SetUp has already started
    // a server. The old master goes first, then the old server, and the new endpoints are used to
    // connect.
    void Start(const SimOptions& options) {
        master.reset();
        sim.Stop();
        const std::optional<SimEndpoints> endpoints = sim.Start(options);
        ASSERT_TRUE(endpoints.has_value());
        // The registers are set up before the master connects, so no request can arrive ahead of
        // them.
        sim.WithDetector([](SimDetector& detector) {
            RegisterBank& bank = detector.Bank();
            bank.SetRegisters(kScratch, std::vector<std::uint16_t>(kScratchRegisters, 0));
            bank.AllowWrites(kScratch);
            // The write handler returns the exception code that the master should receive. The
            // five registers match the five written by the refused case, so the address itself is
            // valid.
            bank.MapHolding(kLockedRegister, 5,
                            [](std::uint16_t, auto) { return kExceptionDeviceFailure; });
        });
        master = std::make_unique<ModbusAsciiMaster>(FastPacing());
        const bool open = GetParam() == Link::kTcp
                              ? master->OpenTcp(test::kLoopback, endpoints->tcpPort)
                              : master->OpenSerial(endpoints->ptyPath);
        ASSERT_TRUE(open);
    }

    // A frame of this link's framing, as the tool builds it.
    Bytes Frame(const modbus::Request& request, const Bytes& data = {}) const {
        Bytes frame;
        if (GetParam() == Link::kTcp) {
            // TCP frames carry a header and no checksum, while the serial form ends with a CRC, so
            // raw bytes have to be built for the link in use.
            modbus::BuildTcpRequest(request, data.data(), frame);
        } else {
            modbus::BuildRtuRequest(request, data.data(), frame);
        }
        return frame;
    }

    // Bytes sent to the detector that must stay unanswered: the next text exchange must then
    // get its own answer line and nothing in front of it.
    void ExpectNoAnswerTo(const Bytes& bytes) {
        ASSERT_TRUE(master->Connector()->Write(1, bytes.data(), bytes.size()));
        std::string line;
        // Sent over the same connection right after the bytes, so a stray answer would arrive
        // first and be read in place of the expected line. This avoids waiting for a timeout to
        // prove silence.
        ASSERT_TRUE(master->QueryRawLine("@IRID", line));
        EXPECT_EQ(line, "@IAID 1");
    }

    // Declared before master, so it is destroyed after it and the server outlives its client.
    SimThread sim;
    std::unique_ptr<ModbusAsciiMaster> master;
};

// One request and its outcome, where 0 means success and any other result is the Modbus exception
// code. For function 6 countOrValue is the value written, otherwise the number of registers.
struct TransactCase {
    const char* name;
    std::uint8_t function;
    std::uint16_t address;
    std::uint16_t countOrValue;
    std::uint8_t result;
};

TEST_P(SimServerTest, AnswersEachFunctionAndItsExceptions) {
    // The limits are tried from both sides where it matters: 123 registers are written and 124
    // refused, and a read of 126 is one above the 125 that Modbus allows. The serial number fills
    // 4 registers, so reading 5 runs past its block.
    const TransactCase cases[] = {
        {"read", 4, detector::kFirmwareVersion, 8, 0},
        {"read the clock", 4, detector::kClock, 2, 0},
        {"read unmapped", 4, 0x0100, 1, kExceptionIllegalAddress},
        {"read past a block", 4, detector::kSerialNumber, 5, kExceptionIllegalAddress},
        {"read 0 registers", 4, kScratch, 0, kExceptionIllegalValue},
        {"read 126 registers", 4, kScratch, 126, kExceptionIllegalValue},
        {"write single", 6, kScratch, 0x1234, 0},
        {"write single read only", 6, detector::kFirmwareVersion, 1, kExceptionIllegalAddress},
        {"write multiple", 16, kScratch, 123, 0},
        {"write multiple refused", 16, kLockedRegister, 5, kExceptionDeviceFailure},
        {"write 124 registers", 16, kScratch, 124, kExceptionIllegalValue},
        {"write unmapped", 16, 0x0100, 2, kExceptionIllegalAddress},
    };
    // Large enough for the longest write, 124 registers of two bytes. Every case passes it, and
    // the reads have no use for it.
    const Bytes data(2 * 124, 0x5A);
    for (const TransactCase& c : cases) {
        ModbusMaster::Answer answer;
        const std::uint8_t result =
            master->Transact(1, c.function, c.address, c.countOrValue, data.data(), &answer, false);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.function == 4 && result == 0) {
            // Each register gives two bytes, so the firmware read of 8 registers returns 16.
            EXPECT_EQ(answer.size, 2u * c.countOrValue) << c.name;
        }
    }
}

TEST_P(SimServerTest, AnUnknownFunctionIsAnsweredWithException1) {
    // The master refuses to build one; the bytes go out raw.
    Bytes request;
    Bytes expected;
    if (GetParam() == Link::kTcp) {
        // The first two bytes are the transaction number, which the answer must repeat. The sixth
        // is the length of what follows: 6 bytes in the request, but 3 in the answer, namely unit,
        // function and exception.
        request = {0x12, 0x34, 0, 0, 0, 6, 1, 3, 0x08, 0x00, 0, 2};
        expected = {0x12, 0x34, 0, 0, 0, 3, 1, 0x83, 1};
    } else {
        request = {1, 3, 0x08, 0x00, 0, 2};
        const std::uint16_t crc = modbus::Crc16(request.data(), request.size());
        // The CRC goes out low byte first, the reverse of the register values.
        request.push_back(crc & 0xFF);
        request.push_back(crc >> 8);
        // An exception answer repeats the function with its top bit set, so 3 becomes 0x83,
        // followed by the code 1.
        expected = {1, 0x83, 1};
        const std::uint16_t answerCrc = modbus::Crc16(expected.data(), expected.size());
        expected.push_back(answerCrc & 0xFF);
        expected.push_back(answerCrc >> 8);
    }
    EXPECT_EQ(test::RawExchange(*master->Connector(), request, expected.size()), expected);
}

TEST_P(SimServerTest, WrittenRegistersReadBackThroughTheTypedOperations) {
    std::uint8_t image[20];
    // Every byte differs, so a swapped or shifted byte shows up when read back.
    for (std::size_t i = 0; i < sizeof image; ++i) {
        image[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    ASSERT_EQ(master->WriteImage(1, kScratch, 10, image, false), 0);
    // Register 1 is bytes 2 and 3 of the image. The checks on bytes 0 and 4 show that its
    // neighbours kept their values.
    ASSERT_EQ(master->WriteSingle(1, kScratch + 1, 0xBEEF, false), 0);
    // Registers 8 and 9 are the last two of the ten just written, so the pair replaces part of the
    // image.
    ASSERT_EQ(master->WritePair(1, kScratch + 8, 0x01020304, false), 0);

    std::uint8_t back[20] = {};
    ASSERT_EQ(master->ReadImage(1, kScratch, 10, back, false), 0);
    EXPECT_EQ(back[0], 0xA0);
    EXPECT_EQ(back[2], 0xBE);
    EXPECT_EQ(back[3], 0xEF);
    EXPECT_EQ(back[4], 0xA4);
    std::uint32_t pair = 0;
    ASSERT_EQ(master->ReadPair(1, kScratch + 8, pair, false), 0);
    EXPECT_EQ(pair, 0x01020304u);
}

TEST_P(SimServerTest, TextLinesAndModbusFramesShareTheLink) {
    // The first round leaves the pass-through on, so the later rounds show that the detector's own
    // text commands and Modbus frames still work in that mode.
    for (int round = 0; round < 3; ++round) {
        std::string value;
        ASSERT_TRUE(master->QueryText("@IRID", "@IAID", value, false));
        EXPECT_EQ(value, "1");
        std::string text;
        ASSERT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, false), 0);
        EXPECT_EQ(text, kDefaultFirmwareVersion);
        ASSERT_TRUE(master->QueryText("@IWSW 1", "@IASW", value, false));
        std::uint32_t clock = 0;
        ASSERT_EQ(master->ReadPair(1, detector::kClock, clock, false), 0);
        // The value does not fit in one 16-bit register, so both halves of the pair must have
        // arrived in the right order.
        EXPECT_GT(clock, 1'600'000'000u);
        ASSERT_TRUE(master->QueryText("@MWSW 1234,3", "@RASW", value, false));
        EXPECT_EQ(value, "3");
    }
    bool passThrough = false;
    // The server runs beside the test, so the setting is copied out through WithDetector instead
    // of being read directly.
    sim.WithDetector([&](SimDetector& d) { passThrough = d.Settings().passThrough; });
    EXPECT_TRUE(passThrough);
}

TEST_P(SimServerTest, FramesToAnotherUnitGetNoAnswer) {
    ExpectNoAnswerTo(Frame({2, 4, detector::kFirmwareVersion, 8, 77}));
    // Unit 0 is the Modbus broadcast address, to which a device sends no reply. The first frame
    // names unit 2, which is not this detector.
    ExpectNoAnswerTo(Frame({0, 6, kScratch, 1, 78}));
}

TEST_P(SimServerTest, UnknownTextCommandsGetNoAnswer) {
    // This is a read meant for a sensor module, and nothing here has switched the pass-through on.
    const std::string line = "@RRDT\r\n";
    ExpectNoAnswerTo(Bytes(line.begin(), line.end()));
}

TEST_P(SimServerTest, AnswersTheAddressItWasGiven) {
    SimOptions options = test::TestOptions();
    options.servePty = true;
    options.modbusAddress = 5;
    // Replaces the server that SetUp started with one that has address 5, and reconnects the
    // master.
    Start(options);
    std::string value;
    ASSERT_TRUE(master->QueryText("@IRID", "@IAID", value, false));
    EXPECT_EQ(value, "5");
    std::string text;
    EXPECT_EQ(master->ReadText(5, detector::kFirmwareVersion, text, false), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, SimServerTest, ::testing::Values(Link::kTcp, Link::kPty), LinkName);

TEST(SimServerPtyTest, AFrameWithABadCrcGetsNoAnswer) {
    SimThread sim;
    SimOptions options = test::TestOptions();
    options.servePty = true;
    // With TCP off the reported port is 0, which the check below relies on.
    options.serveTcp = false;
    const auto endpoints = sim.Start(options);
    ASSERT_TRUE(endpoints.has_value());
    EXPECT_EQ(endpoints->tcpPort, 0);
    ModbusAsciiMaster master(FastPacing());
    ASSERT_TRUE(master.OpenSerial(endpoints->ptyPath));

    Bytes frame;
    modbus::BuildRtuRequest({1, 4, detector::kFirmwareVersion, 8}, nullptr, frame);
    // The last two bytes are the CRC, so flipping one bit there damages the checksum and leaves
    // the request itself intact.
    frame[frame.size() - 2] ^= 0x01;
    ASSERT_TRUE(master.Connector()->Write(1, frame.data(), frame.size()));
    std::string line;
    ASSERT_TRUE(master.QueryRawLine("@IRID", line));
    EXPECT_EQ(line, "@IAID 1");
    std::string text;
    // The same read with a good checksum is answered, so the bad frame left nothing behind that
    // would upset the next one.
    EXPECT_EQ(master.ReadText(1, detector::kFirmwareVersion, text, false), 0);
}

TEST(SimServerPtyTest, TheToolMayCloseAndReopenThePort) {
    SimThread sim;
    SimOptions options = test::TestOptions();
    options.servePty = true;
    const auto endpoints = sim.Start(options);
    ASSERT_TRUE(endpoints.has_value());
    for (int session = 0; session < 3; ++session) {
        // The master is destroyed at the end of each round, which closes the port, while the
        // server keeps running. Each new session has to find the same path usable.
        ModbusAsciiMaster master(FastPacing());
        ASSERT_TRUE(master.OpenSerial(endpoints->ptyPath)) << "session " << session;
        std::string value;
        EXPECT_TRUE(master.QueryText("@IRID", "@IAID", value, false)) << "session " << session;
    }
}

TEST(SimServerTcpTest, ServesSeveralConnectionsAtOnce) {
    SimThread sim;
    const auto endpoints = sim.Start(test::TestOptions());
    ASSERT_TRUE(endpoints.has_value());
    // Declared after sim, so all the connections are closed before the server goes.
    std::vector<std::unique_ptr<ModbusAsciiMaster>> masters;
    for (int i = 0; i < 4; ++i) {
        masters.push_back(std::make_unique<ModbusAsciiMaster>(FastPacing()));
        ASSERT_TRUE(masters.back()->OpenTcp(test::kLoopback, endpoints->tcpPort));
    }
    // The masters take turns while all four stay open, so a server that handled one connection to
    // its end before the next would fail here.
    for (int round = 0; round < 3; ++round) {
        for (auto& master : masters) {
            std::uint8_t serial[8] = {};
            EXPECT_EQ(master->ReadImage(1, detector::kSerialNumber, 4, serial, false), 0);
            EXPECT_EQ(std::string(serial, serial + 8), kDefaultSerialNumber);
            std::string value;
            EXPECT_TRUE(master->QueryText("@IRID", "@IAID", value, false));
        }
    }
}

}  // namespace
}  // namespace kavrim::sim
