// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RawCommands.h"

#include <cstdio>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/LinkOpener.h"
#include "core/base/Cp1251.h"
#include "core/modbus/ResultText.h"
#include "core/sensorproto/ExchangeLogFormat.h"
#include "core/sensorproto/ModbusAsciiMaster.h"

namespace kavrim::cli {
namespace {

// Largest register counts of one request in the Modbus application protocol.
constexpr std::uint32_t kMaxReadRegisters = 125;
constexpr std::uint32_t kMaxWriteRegisters = 123;
constexpr int kWordsPerLine = 8;
// The unit a raw request goes to: the detector's factory address.
constexpr std::uint8_t kRawUnit = 1;

// The mask keeps the low 16 bits, so the text is exactly four digits and fits the buffer with its
// terminator: 0x1F gives "001F".
std::string Hex4(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

int UsageError(CommandContext& context, const std::string& message) {
    PrintError(context.err, message);
    return kExitUsage;
}

// Shared first step of the commands that need the link. The observer is attached before the link
// is opened, so it is already in place for whatever the opening exchanges; it is null when no
// trace file was asked for.
bool Open(CommandContext& context, ModbusAsciiMaster& master) {
    master.SetObserver(context.trace);
    std::string error;
    if (!OpenLink(context.link, master, error)) {
        PrintError(context.err, error);
        return false;
    }
    return true;
}

}  // namespace

// Both arguments are checked before the link is opened, so a usage error causes no traffic. The
// two positional arguments must already be present, as they are indexed without being counted.
int RunModbusRead(CommandContext& context, const CommandArgs& commandArgs) {
    const std::vector<std::string>& args = commandArgs.Positional();
    const auto address = ParseNumber(args[0], 0xFFFF);
    const auto count = ParseNumber(args[1], kMaxReadRegisters);
    if (!address) {
        return UsageError(context, "ADDR must be 0..0xFFFF, not '" + args[0] + "'");
    }
    if (!count || *count == 0) {
        return UsageError(context, "COUNT must be 1..125, not '" + args[1] + "'");
    }
    ModbusAsciiMaster master;
    if (!Open(context, master)) {
        return kExitLinkFailed;
    }
    ModbusMaster::Answer answer;
    // A read request carries no register data, hence the null pointer; the words come back in
    // answer.
    const std::uint8_t result =
        master.Transact(kRawUnit, modbus::kReadInputRegisters, static_cast<std::uint16_t>(*address),
                        static_cast<std::uint16_t>(*count), nullptr, &answer, /*retry=*/true);
    if (result != modbus::kResultSuccess) {
        PrintError(context.err, "read of " + std::to_string(*count) + " registers at 0x" +
                                    Hex4(*address) + " failed: " + modbus::DescribeResult(result));
        return kExitExchangeFailed;
    }
    if (commandArgs.Has("--json")) {
        Json registers = Json::array();
        // Each register is two bytes, high byte first: 0x01 0x2C becomes 0x012C, which JSON shows
        // as 300. The number of words follows the size of the answer, not COUNT.
        for (std::size_t i = 0; i < answer.size / 2; ++i) {
            registers.push_back(answer.data[2 * i] << 8 | answer.data[2 * i + 1]);
        }
        PrintJson(context.out, {{json_key::kAddress, *address}, {json_key::kRegisters, registers}});
        return kExitOk;
    }
    for (std::size_t i = 0; i < answer.size / 2; ++i) {
        // Every eighth word starts a new line with its own address: ten registers from 0x0100 give
        // a line "0100:" with eight words and a line "0108:" with two. The check for i != 0 avoids
        // an empty line at the top.
        if (i % kWordsPerLine == 0) {
            if (i != 0) {
                context.out << '\n';
            }
            context.out << Hex4(*address + static_cast<std::uint32_t>(i)) << ':';
        }
        context.out << ' '
                    << Hex4(static_cast<std::uint32_t>(answer.data[2 * i] << 8 |
                                                       answer.data[2 * i + 1]));
    }
    context.out << '\n';
    return kExitOk;
}

int RunModbusWrite(CommandContext& context, const CommandArgs& commandArgs) {
    const std::vector<std::string>& args = commandArgs.Positional();
    const auto address = ParseNumber(args[0], 0xFFFF);
    if (!address) {
        return UsageError(context, "ADDR must be 0..0xFFFF, not '" + args[0] + "'");
    }
    // args[0] is the address, so the words to write number one less than the arguments.
    if (args.size() - 1 > kMaxWriteRegisters) {
        return UsageError(context, "at most 123 words can be written at once");
    }
    // All words are parsed before the link is opened, so one bad WORD means that nothing is
    // written.
    std::vector<std::uint8_t> data;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto word = ParseNumber(args[i], 0xFFFF);
        if (!word) {
            return UsageError(context, "WORD must be 0..0xFFFF, not '" + args[i] + "'");
        }
        // Registers go out high byte first: 0x1234 is stored as 0x12, 0x34.
        data.push_back(static_cast<std::uint8_t>(*word >> 8));
        data.push_back(static_cast<std::uint8_t>(*word & 0xFF));
    }
    ModbusAsciiMaster master;
    if (!Open(context, master)) {
        return kExitLinkFailed;
    }
    // Two bytes make one register; the limit of 123 words checked above keeps this cast lossless.
    const auto count = static_cast<std::uint16_t>(data.size() / 2);
    // No answer buffer is passed, since only the result code is needed here.
    const std::uint8_t result = master.Transact(kRawUnit, modbus::kWriteMultipleRegisters,
                                                static_cast<std::uint16_t>(*address), count,
                                                data.data(), nullptr, /*retry=*/true);
    if (result != modbus::kResultSuccess) {
        PrintError(context.err, "write of " + std::to_string(count) + " registers at 0x" +
                                    Hex4(*address) + " failed: " + modbus::DescribeResult(result));
        return kExitExchangeFailed;
    }
    context.out << "wrote " << count << (count == 1 ? " register" : " registers") << " at 0x"
                << Hex4(*address) << '\n';
    return kExitOk;
}

int RunSend(CommandContext& context, const CommandArgs& commandArgs) {
    const std::vector<std::string>& args = commandArgs.Positional();
    if (args[0].empty()) {
        return UsageError(context, "TEXT is empty");
    }
    // A line break inside TEXT would split it into more than one line, while QueryRawLine is used
    // here for one line and one answer.
    if (args[0].find_first_of("\r\n") != std::string::npos) {
        return UsageError(context, "TEXT is one line: the link adds CR LF itself");
    }
    ModbusAsciiMaster master;
    if (!Open(context, master)) {
        return kExitLinkFailed;
    }
    std::string answer;
    // The text is converted to code page 1251 for the link, and the answer is converted back to
    // UTF-8 before printing. A false result means that no answer line came.
    if (!master.QueryRawLine(Utf8ToCp1251(args[0]), answer)) {
        PrintError(context.err, "no answer line to '" + MaskAccessCode(args[0]) + "'");
        return kExitExchangeFailed;
    }
    if (commandArgs.Has("--json")) {
        PrintJson(context.out,
                  {{json_key::kCommand, args[0]}, {json_key::kAnswer, Cp1251ToUtf8(answer)}});
        return kExitOk;
    }
    context.out << Cp1251ToUtf8(answer) << '\n';
    return kExitOk;
}

}  // namespace kavrim::cli
