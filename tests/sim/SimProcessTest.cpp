// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/IdentityRegisters.h"
#include "sim/SimThread.h"
#include "support/SimProcess.h"

namespace kavrim::sim {
namespace {

using kavrim::test::RunSimToEnd;
using kavrim::test::SimProcess;

TEST(SimProcessTest, ServesTcpAndThePseudoTerminalUntilSigterm) {
    test::TemporaryFolder dir;
    // The address and the serial number differ from the defaults, so the answers below prove that
    // the state file was read.
    test::WriteFile(dir.File("state.json"), R"({"modbus_address": 3,
        "input_registers": [{"address": "0x311C", "text": "12345678"}]})");
    SimProcess sim({"--tcp-port", "0", "--pty", "--state", dir.File("state.json")});
    ASSERT_TRUE(sim.Started()) << sim.Error();
    ASSERT_NE(sim.TcpPort(), 0);
    ASSERT_FALSE(sim.PtyPath().empty());

    ModbusAsciiMaster tcp(test::FastPacing());
    ASSERT_TRUE(tcp.OpenTcp(test::kLoopback, sim.TcpPort()));
    ModbusAsciiMaster pty(test::FastPacing());
    ASSERT_TRUE(pty.OpenSerial(sim.PtyPath()));
    for (ModbusAsciiMaster* master : {&tcp, &pty}) {
        std::string value;
        ASSERT_TRUE(master->QueryText("@IRID", "@IAID", value, false));
        EXPECT_EQ(value, "3");
        std::uint8_t serial[8] = {};
        // Four registers of two bytes each hold the eight characters, and the unit is 3 as set in
        // the state.
        ASSERT_EQ(master->ReadImage(3, detector::kSerialNumber, 4, serial, false), 0);
        EXPECT_EQ(std::string(serial, serial + 8), "12345678");
    }
    // Being stopped counts as a normal end, so the exit code is 0 and not that of a signal.
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimProcessTest, EndsAtOnceWithTheExitCodeOfWhatWentWrong) {
    test::TemporaryFolder dir;
    test::WriteFile(dir.File("damaged.json"), R"({"input_registers": [{"address": 1,)");
    test::WriteFile(dir.File("bad-journal.json"), R"({"event_journal": {"capacity": 0}})");
    // Holds a TCP port for the whole test, so that the last case finds it taken. It must stay
    // alive until the loop is done.
    SimThread busy;
    const auto taken = busy.Start(test::TestOptions());
    ASSERT_TRUE(taken.has_value());

    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--bogus"}, kExitUsage, "unknown option"},
        {{"--state", dir.File("damaged.json")}, kExitBadFile, "damaged.json"},
        {{"--state", dir.File("missing.json")}, kExitBadFile, "missing.json"},
        {{"--state", dir.File("bad-journal.json")}, kExitBadFile, "event_journal"},
        {{"--trace", dir.File("no/such/dir/trace.jsonl")}, kExitBadFile, "trace file"},
        {{"--tcp-port", std::to_string(taken->tcpPort)}, kExitCannotServe, "bind"},
    };
    for (const auto& c : cases) {
        const kavrim::test::SimRun run = RunSimToEnd(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Exactly one line end: one problem is reported as one complete line. Standard output
        // stays empty, so a caller reading endpoints there finds nothing.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }

    const kavrim::test::SimRun help = RunSimToEnd({"--help"});
    EXPECT_EQ(help.exitCode, kExitOk);
    // Help is asked for, so it goes to standard output and ends with success, unlike the errors
    // above.
    EXPECT_NE(help.out.find("--close-after"), std::string::npos);
}

}  // namespace
}  // namespace kavrim::sim
