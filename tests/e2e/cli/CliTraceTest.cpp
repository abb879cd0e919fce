// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli --trace against the stand-in detector: every Modbus frame and text line of a
// session in both directions, time-stamped, as hex and text, and no password or key in it; and
// -v, the link's events on stderr.
#include <regex>
#include <sstream>

#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

// One line of the trace file.
struct TraceLine {
    bool sent = false;
    std::string framing;  // "RTU", "TCP" or "text"
    std::vector<std::uint8_t> bytes;
};

std::vector<TraceLine> ReadTrace(const std::string& path) {
    static const std::regex kLine(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (->|<-) (RTU |TCP |text)((?: [0-9A-F]{2})+)  \|.*\|$)");
    std::vector<TraceLine> lines;
    for (const std::string& text : SplitLines(ReadFile(path))) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(text, match, kLine)) << text;
        if (match.empty()) {
            continue;
        }
        TraceLine line{match[1] == "->", match[2].str(), {}};
        line.framing.erase(line.framing.find_last_not_of(' ') + 1);
        std::istringstream hex(match[3].str());
        for (unsigned byte = 0; hex >> std::hex >> byte;) {
            line.bytes.push_back(static_cast<std::uint8_t>(byte));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A request as both traces can tell it: "modbus 4 12566 8" or "text @IRID".
std::string RequestOf(const TraceLine& line) {
    if (line.framing == "text") {
        std::string text(line.bytes.begin(), line.bytes.end());
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        return "text " + text.substr(0, text.size() - 2);
    }
    const std::size_t pdu = line.framing == "TCP" ? 7 : 1;
    if (line.bytes.size() < pdu + 5) {
        return "short frame";
    }
    const auto word = [&](std::size_t at) { return line.bytes[at] << 8 | line.bytes[at + 1]; };
    return "modbus " + std::to_string(line.bytes[pdu]) + " " + std::to_string(word(pdu + 1)) + " " +
           std::to_string(word(pdu + 3));
}

std::string RequestOf(const Json& traced) {
    if (traced["kind"] == "text") {
        return "text " + traced["request"].get<std::string>();
    }
    const Json& countOrValue = traced.contains("count") ? traced["count"] : traced["value"];
    return "modbus " + traced["function"].dump() + " " + traced["address"].dump() + " " +
           countOrValue.dump();
}

std::vector<Json> SimRequests(const std::string& path) {
    std::vector<Json> requests;
    for (const std::string& line : SplitLines(ReadFile(path))) {
        requests.push_back(Json::parse(line));
    }
    return requests;
}

bool Answered(const Json& traced) {
    return traced.contains("result") || traced.contains("answer");
}

// The trace holds the request the detector saw, in the same order, each followed by its answer.
void ExpectSameExchanges(const std::vector<TraceLine>& trace, const std::vector<Json>& seen) {
    std::size_t at = 0;
    for (const Json& request : seen) {
        ASSERT_LT(at, trace.size()) << "missing: " << request.dump();
        ASSERT_TRUE(trace[at].sent) << request.dump();
        EXPECT_EQ(RequestOf(trace[at]), RequestOf(request));
        ++at;
        if (Answered(request)) {
            ASSERT_LT(at, trace.size()) << "no answer to " << request.dump();
            EXPECT_FALSE(trace[at].sent) << request.dump();
            EXPECT_EQ(trace[at].framing, trace[at - 1].framing);
            ++at;
        }
    }
    EXPECT_EQ(at, trace.size()) << "more in the trace than the detector saw";
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_P(CliAgainstSim, TraceOfADeviceReadHoldsEveryFrameButNoSecret) {
    StartSim();
    const ProgramRun run =
        Cli({"-v", "--trace", File("link.trace"), "device", "read", "--json", "--show-secrets"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // -v: the link's events on stderr.
    EXPECT_NE(run.err.find(GetParam() ? "kavrim-cli: info: connected to 127.0.0.1:"
                                      : "kavrim-cli: info: serial link opened: /dev/pts/"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("kavrim-cli: info: link closed"), std::string::npos) << run.err;
    // The secrets crossed the link: the read shows them, the trace does not.
    ASSERT_TRUE(Holds(run.out, "wifi-secret") && Holds(run.out, "00112233445566778899AABBCCDDEEFF"))
        << run.out;

    const std::vector<TraceLine> trace = ReadTrace(File("link.trace"));
    const std::vector<Json> seen = SimRequests(File("trace.jsonl"));
    ASSERT_GE(seen.size(), 10u);
    ExpectSameExchanges(trace, seen);
    for (const TraceLine& line : trace) {
        EXPECT_EQ(line.framing, GetParam() ? (line.framing == "text" ? "text" : "TCP")
                                           : (line.framing == "text" ? "text" : "RTU"));
    }
    const std::string text = ReadFile(File("link.trace"));
    for (const char* secret : {"wifi-secret", "mqtt-secret", "00 11 22 33 44 55 66 77 88 99 AA BB",
                               "FF EE DD CC BB AA 99 88 77 66 55 44"}) {
        EXPECT_FALSE(Holds(text, secret)) << secret;
    }
    // The communication block's answer is there, its passwords masked.
    EXPECT_TRUE(Holds(text, "********************************")) << text;
}

TEST_P(CliAgainstSim, TraceOfADeviceWriteMasksThePassword) {
    StartSim();
    const std::string profile = std::string(KAVRIM_TEST_DATA_DIR) + "/device-write-profile.ini";
    const ProgramRun run = Cli({"--trace", File("link.trace"), "device", "write", profile});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ExpectSameExchanges(ReadTrace(File("link.trace")), SimRequests(File("trace.jsonl")));
    const std::string text = ReadFile(File("link.trace"));
    EXPECT_FALSE(Holds(text, kDevicePassword));
    EXPECT_FALSE(Holds(text, "50 61 35 35 77 6F 72 64"));  // the password's bytes
    for (const char* secret : {"service-pass-1", "mqtt-pass", "01 23 45 67 89 AB CD EF"}) {
        EXPECT_FALSE(Holds(text, secret)) << secret;  // the profile's passwords and keys
    }
    // The access register writes are there, the password masked.
    EXPECT_TRUE(Holds(text, " 2A 2A 2A 2A 2A 2A 2A 2A")) << text;
}

}  // namespace
}  // namespace kavrim::e2e
