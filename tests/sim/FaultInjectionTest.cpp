// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SimTestSupport.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/IdentityRegisters.h"
#include "sim/SimThread.h"
#include "support/RequestTraceReader.h"

namespace kavrim::sim {
namespace {

using test::Bytes;
using test::FastPacing;
using Traced = kavrim::test::TracedRequest;

constexpr std::uint16_t kScratch = 0x2000;

// One fault switched on, the detector in-process, the tool's master on TCP or the
// pseudo-terminal, and the trace to see what the detector did.
class FaultInjectionTest : public ::testing::Test {
  protected:
    void Start(FaultOptions faults) {
        SimOptions options = test::TestOptions();
        options.servePty = true;
        options.faults = faults;
        options.traceFile = dir.File("trace.jsonl");
        const auto started = sim.Start(options);
        ASSERT_TRUE(started.has_value());
        endpoints = *started;
        sim.WithDetector([](SimDetector& detector) {
            // The busy-write test needs a register it may write and read back, so the scratch
            // block is set up before a master connects.
            detector.Bank().SetRegisters(kScratch, std::vector<std::uint16_t>(4, 0));
            detector.Bank().AllowWrites(kScratch);
        });
    }

    std::unique_ptr<ModbusAsciiMaster> OpenTcp() {
        auto master = std::make_unique<ModbusAsciiMaster>(FastPacing());
        EXPECT_TRUE(master->OpenTcp(test::kLoopback, endpoints.tcpPort));
        return master;
    }

    std::unique_ptr<ModbusAsciiMaster> OpenPty() {
        auto master = std::make_unique<ModbusAsciiMaster>(FastPacing());
        EXPECT_TRUE(master->OpenSerial(endpoints.ptyPath));
        return master;
    }

    // How many requests the trace marks with `flag`.
    int CountFlag(bool Traced::*flag) {
        int count = 0;
        for (const Traced& request : kavrim::test::ReadRequestTrace(dir.File("trace.jsonl"))) {
            count += request.*flag ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in reverse order: the simulator goes first, while the folder holding
    // its trace file still exists.
    test::TemporaryFolder dir;
    SimThread sim;
    SimEndpoints endpoints;
};

TEST_F(FaultInjectionTest, DropEveryNthLeavesThatRequestUnanswered) {
    Start({.dropEvery = 2});
    auto master = OpenTcp();
    std::string text;
    ASSERT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, false), 0);  // request 1

    // Request 2 is lost: the line of request 3 is the first thing to come back.
    Bytes frame;
    modbus::BuildTcpRequest({1, 4, detector::kClock, 2, 500}, nullptr, frame);
    // Written straight to the connector, so the master does not wait for an answer. Were request 2
    // answered after all, its bytes would arrive ahead of "@IAID 1" and spoil the line.
    ASSERT_TRUE(master->Connector()->Write(1, frame.data(), frame.size()));
    std::string line;
    ASSERT_TRUE(master->QueryRawLine("@IRID", line));
    EXPECT_EQ(line, "@IAID 1");

    // The tool's retry gets past a lost request: request 4 is lost, request 5 answered.
    EXPECT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, true), 0);
    EXPECT_EQ(CountFlag(&Traced::dropped), 2);
}

TEST_F(FaultInjectionTest, CorruptCrcEveryNthSpoilsThatRtuAnswer) {
    Start({.corruptCrcEvery = 2});
    auto master = OpenPty();
    std::uint32_t clock = 0;
    ASSERT_EQ(master->ReadPair(1, detector::kClock, clock, false), 0);  // answer 1

    Bytes request;
    modbus::BuildRtuRequest({1, 4, detector::kFirmwareVersion, 8}, nullptr, request);
    // Eight registers make 16 data bytes; address, function, byte count and the two CRC bytes add
    // 5, so 21 are awaited. The full length matters: a short answer would not show that the CRC
    // alone is wrong.
    const Bytes answer = test::RawExchange(*master->Connector(), request, 2 * 8 + 5);
    ASSERT_EQ(answer.size(), 2u * 8 + 5);
    const modbus::AnswerOutcome outcome =
        modbus::CheckRtuAnswer({1, 4, detector::kFirmwareVersion, 8}, answer.data(), answer.size());
    EXPECT_EQ(outcome.check, modbus::AnswerCheck::kCrcError);

    ASSERT_EQ(master->ReadPair(1, detector::kClock, clock, false), 0);  // answer 3
    // Answer 4 is spoiled; the tool asks again and takes answer 5.
    EXPECT_EQ(master->ReadPair(1, detector::kClock, clock, true), 0);
    EXPECT_EQ(CountFlag(&Traced::corruptCrc), 2);
}

TEST_F(FaultInjectionTest, SplitAnswersAreJoinedByTheTool) {
    Start({.splitAnswersMs = 150});
    std::vector<std::unique_ptr<ModbusAsciiMaster>> masters;
    // Two links with two requests apiece, one text and one Modbus, give the four split answers
    // counted at the end. Retries are off, so the first attempt has to wait out the 150 ms gap.
    masters.push_back(OpenTcp());
    masters.push_back(OpenPty());
    for (const auto& master : masters) {
        std::string value;
        EXPECT_TRUE(master->QueryText("@IRID", "@IAID", value, false));
        std::string text;
        EXPECT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, false), 0);
        EXPECT_EQ(text, kDefaultFirmwareVersion);
    }
    EXPECT_EQ(CountFlag(&Traced::split), 4);
}

TEST_F(FaultInjectionTest, BusyWritesAreAcknowledgedUntilTheCountIsUsedUp) {
    Start({.busyWrites = 2});
    auto master = OpenPty();
    const std::uint16_t value = 0x1234;
    // Transact hands the exception code back without repeating, which uses up the first of the two
    // busy answers and leaves one for WriteSingle.
    EXPECT_EQ(master->Transact(1, 6, kScratch, value, nullptr, nullptr, false),
              kExceptionAcknowledge);
    // The typed write repeats on "acknowledge": busy once more, then written.
    EXPECT_EQ(master->WriteSingle(1, kScratch, 0x5678, false), 0);
    std::uint8_t image[2] = {};
    ASSERT_EQ(master->ReadImage(1, kScratch, 1, image, false), 0);
    // Registers come high byte first, so 0x5678 reads back as 0x56; a 0x12 here would be the value
    // of the earlier, merely acknowledged write.
    EXPECT_EQ(image[0], 0x56);
    EXPECT_EQ(CountFlag(&Traced::busy), 2);
}

// A plain socket: the test must see the detector close the connection.
int ConnectTcp(std::uint16_t port) {
    // Returns a descriptor the caller must close, or -1 after closing it here when the connection
    // fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Everything until the peer closes, or what came within the limit.
std::string ReadUntilClosed(int fd) {
    std::string received;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait, not to the whole read. The marker makes the caller's
        // comparison fail visibly when the peer keeps the connection open.
        if (poll(&p, 1, test::kAnswerLimitMs) <= 0) {
            return received + "<no close>";
        }
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return received;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
}

TEST_F(FaultInjectionTest, CloseAfterEndsEachConnectionAfterItsNthRequest) {
    Start({.closeAfter = 2});
    const int fd = ConnectTcp(endpoints.tcpPort);
    ASSERT_GE(fd, 0);
    // The three lines go out in one write, so the third is already sent when the second triggers
    // the close; its "@IASW 0" must not appear.
    const std::string three = "@IRID\r\n@IWSW 1\r\n@IWSW 0\r\n";
    ASSERT_EQ(write(fd, three.data(), three.size()), static_cast<ssize_t>(three.size()));
    EXPECT_EQ(ReadUntilClosed(fd), "@IAID 1\r\n@IASW 1\r\n");
    close(fd);

    // The count is per connection, and the tool reconnects after the close.
    auto master = OpenTcp();
    std::string text;
    EXPECT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, false), 0);
    EXPECT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, false), 0);
    EXPECT_EQ(master->ReadText(1, detector::kFirmwareVersion, text, true), 0);
    // One close comes from the plain socket and one from the master's second read. The third read
    // is the first request on a fresh connection, so it stays below the limit of 2.
    EXPECT_EQ(CountFlag(&Traced::closed), 2);
}

}  // namespace
}  // namespace kavrim::sim
