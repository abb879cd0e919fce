// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SimTestSupport.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/IdentityRegisters.h"
#include "sim/RequestTrace.h"
#include "sim/SimThread.h"

namespace kavrim::sim {
namespace {

using nlohmann::json;
using test::Bytes;

TEST(RequestTraceTest, WritesOneJsonObjectPerRequestAsItHappens) {
    test::TemporaryFolder dir;
    const std::string tracePath = dir.File("trace.jsonl");
    SimThread sim;
    SimOptions options = test::TestOptions();
    options.servePty = true;
    options.traceFile = tracePath;
    const auto endpoints = sim.Start(options);
    ASSERT_TRUE(endpoints.has_value());

    ModbusAsciiMaster tcp(test::FastPacing());
    ASSERT_TRUE(tcp.OpenTcp(test::kLoopback, endpoints->tcpPort));
    std::string text;
    ASSERT_EQ(tcp.ReadText(1, detector::kFirmwareVersion, text, false), 0);
    // One register is two bytes. The address is refused, and the trace must still show the
    // request, with result 2.
    std::uint8_t image[2];
    ASSERT_EQ(tcp.ReadImage(1, 0x0100, 1, image, false), kExceptionIllegalAddress);
    // 0xABCD appears as 43981 in the trace: a single write is logged with its value instead of a
    // count.
    ASSERT_EQ(tcp.Transact(1, 6, detector::kFirmwareVersion, 0xABCD, nullptr, nullptr, false),
              kExceptionIllegalAddress);
    std::string value;
    ASSERT_TRUE(tcp.QueryText("@MWSW 1234,3", "@RASW", value, false));

    ModbusAsciiMaster pty(test::FastPacing());
    ASSERT_TRUE(pty.OpenSerial(endpoints->ptyPath));
    Bytes otherUnit;
    modbus::BuildRtuRequest({9, 4, detector::kClock, 2}, nullptr, otherUnit);
    Bytes badCrc;
    modbus::BuildRtuRequest({1, 4, detector::kClock, 2}, nullptr, badCrc);
    // Overwriting the last byte spoils the checksum, whose high byte comes last. The trace shows
    // the frame as received, ending in 7300.
    badCrc.back() = 0;
    // The frames are written straight to the connector, because a query by the master would wait
    // for an answer that neither of them gets.
    for (const Bytes& frame : {otherUnit, badCrc}) {
        ASSERT_TRUE(pty.Connector()->Write(1, frame.data(), frame.size()));
    }
    // Neither line is answered (no sensor commands yet): the line after them gets the first
    // answer.
    const std::string unanswered = "@RRDT\r\n@WCAV 4321,1\r\n";
    ASSERT_TRUE(pty.Connector()->Write(1, reinterpret_cast<const std::uint8_t*>(unanswered.data()),
                                       unanswered.size()));
    std::string line;
    ASSERT_TRUE(pty.QueryRawLine("@IRID", line));
    EXPECT_EQ(line, "@IAID 1");

    // Every line is flushed at once: the file is complete while the detector still runs.
    const std::vector<std::string> expected = {
        R"({"seq":1,"link":"tcp","kind":"modbus","unit":1,"function":4,"address":12566,)"
        R"("count":8,"result":0})",
        R"({"seq":2,"link":"tcp","kind":"modbus","unit":1,"function":4,"address":256,)"
        R"("count":1,"result":2})",
        R"({"seq":3,"link":"tcp","kind":"modbus","unit":1,"function":6,"address":12566,)"
        R"("value":43981,"result":2})",
        R"({"seq":4,"link":"tcp","kind":"text","request":"@MWSW ***,3","answer":"@RASW 3"})",
        R"({"seq":5,"link":"pty","kind":"modbus","unit":9,"function":4,"address":2048,)"
        R"("count":2,"other_unit":true})",
        R"({"seq":6,"link":"pty","kind":"bad-crc","frame":"0104080000027300"})",
        R"({"seq":7,"link":"pty","kind":"text","request":"@RRDT","answer":null})",
        R"({"seq":8,"link":"pty","kind":"text","request":"@WCAV ***,1","answer":null})",
        R"({"seq":9,"link":"pty","kind":"text","request":"@IRID","answer":"@IAID 1"})",
    };
    EXPECT_EQ(test::ReadLines(tracePath), expected);
}

TEST(RequestTraceTest, ShowsJournalReadsInOrderAndTheDataOfShortWritesOnly) {
    test::TemporaryFolder dir;
    // The journal is a ring that has wrapped: the live records are 1000 to 1009, then 0 to 4. At
    // eight registers a record, that makes the two reads below 80 and 40 registers long.
    test::WriteFile(dir.File("state.json"),
                    R"({"device_password": "trace-pw",
                        "event_journal": {"capacity": 1010, "oldest": 1000, "write": 5}})");
    SimThread sim;
    SimOptions options = test::TestOptions();
    options.stateFile = dir.File("state.json");
    options.traceFile = dir.File("trace.jsonl");
    const auto endpoints = sim.Start(options);
    ASSERT_TRUE(endpoints.has_value());
    ModbusAsciiMaster tcp(test::FastPacing());
    ASSERT_TRUE(tcp.OpenTcp(test::kLoopback, endpoints->tcpPort));

    // This write carries the password. In the trace it is the line "16 2318 5", which has no data.
    ASSERT_EQ(tcp.AccessWrite(1, true, "trace-pw", false), 0);
    const std::uint8_t page[4] = {0, 0, 0, 0};
    ASSERT_EQ(tcp.WriteImage(1, detector::kJournalPageSelect, 2, page, false), 0);
    // Large enough for the longer read: 80 registers of two bytes.
    std::uint8_t records[160];
    ASSERT_EQ(tcp.ReadImage(1, detector::kEventRecordBase, 40, records, false), 0);
    ASSERT_EQ(tcp.ReadImage(1, detector::kEventRecordBase + 1000, 80, records, false), 0);
    const std::uint8_t clear[4] = {detector::kCommandClearJournals, 0, 1, 0};
    ASSERT_EQ(tcp.WriteImage(1, detector::kCommand, 2, clear, false), 0);

    std::vector<std::string> seen;
    for (const std::string& line : test::ReadLines(dir.File("trace.jsonl"))) {
        json record = json::parse(line);
        // Each line shrinks to function, address and count, with the data appended if it was
        // logged. The two-register writes show theirs, such as 05000100 for the clear command.
        std::string text = std::to_string(record["function"].get<int>()) + " " +
                           std::to_string(record["address"].get<int>()) + " " +
                           std::to_string(record["count"].get<int>());
        if (record.contains("data")) {
            text += " " + record["data"].get<std::string>();
        }
        seen.push_back(text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"16 2318 5", "16 16386 2 00000000", "4 16388 40",
                                              "4 17388 80", "16 12802 2 05000100"}));
}

TEST(RequestTraceTest, TextIsWrittenAsUtf8) {
    test::TemporaryFolder dir;
    RequestTrace trace;
    ASSERT_TRUE(trace.Open(dir.File("t.jsonl")));
    // The bytes are Cyrillic letters in Windows-1251: 0xEC, 0xE3 and 0xFF are мгя. Left as they
    // are they would be invalid UTF-8, which the JSON parser rejects.
    trace.Text(LinkKind::kPty, "@WCUT 12,\xEC\xE3", std::string("@RAUT \xEC\xE3\xFF"), {});
    const auto lines = test::ReadLines(dir.File("t.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    const json record = json::parse(lines[0]);
    EXPECT_EQ(record["request"], "@WCUT ***,мг");
    EXPECT_EQ(record["answer"], "@RAUT мгя");
}

}  // namespace
}  // namespace kavrim::sim
