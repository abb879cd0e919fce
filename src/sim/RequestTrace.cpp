// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/RequestTrace.h"

#include <nlohmann/json.hpp>

#include "core/base/Cp1251.h"
#include "core/modbus/ModbusFrame.h"
#include "core/sensorproto/ExchangeLogFormat.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

using Json = nlohmann::ordered_json;

// Writes longer than this may carry a password or a key and are traced without their data.
constexpr std::size_t kMaxTracedWriteRegisters = 4;

// Sets the fields that every record opens with. The ordered JSON type keeps insertion order, so
// the sequence of assignments here and in the callers is the key order in the file.
Json Start(std::uint64_t seq, LinkKind link, const char* kind) {
    Json record;
    record["seq"] = seq;
    record["link"] = link == LinkKind::kTcp ? "tcp" : "pty";
    record["kind"] = kind;
    return record;
}

// Flags that are false and a zero delay leave no key, so a reader must take a missing key as false
// or 0.
void AddNotes(Json& record, const TraceNotes& notes) {
    const std::pair<const char*, bool> flags[] = {
        {"dropped", notes.dropped}, {"other_unit", notes.otherUnit},
        {"busy", notes.busy},       {"corrupt_crc", notes.corruptCrc},
        {"split", notes.split},     {"closed", notes.closed},
    };
    for (const auto& [name, set] : flags) {
        if (set) {
            record[name] = true;
        }
    }
    if (notes.delayMs > 0) {
        record["delay_ms"] = notes.delayMs;
    }
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

}  // namespace

// Opens into a local object first, so a failed call leaves the current trace file in use. The
// sequence number is not reset and runs on into a newly opened file.
bool RequestTrace::Open(const std::string& path) {
    OutputFile file;
    if (!file.Open(path, OpenMode::kCreate)) {
        return false;
    }
    file_ = std::move(file);
    return true;
}

// The check for an open file precedes ++seq_, so untraced requests use up no numbers. Address,
// count and value appear only if the parsed request has them.
void RequestTrace::Modbus(LinkKind link, std::uint8_t unit, const PduRequest& request,
                          std::optional<std::uint8_t> result, const TraceNotes& notes) {
    if (!file_.IsOpen()) {
        return;
    }
    Json record = Start(++seq_, link, "modbus");
    record["unit"] = unit;
    record["function"] = request.function;
    if (request.address) {
        record["address"] = *request.address;
    }
    if (request.count) {
        record["count"] = *request.count;
    }
    if (request.value) {
        record["value"] = *request.value;
    }
    if (request.function == modbus::kWriteMultipleRegisters && !request.values.empty() &&
        request.values.size() <= kMaxTracedWriteRegisters) {
        record["data"] = Hex(WireBytesFromRegisters(request.values));
    }
    if (result) {
        record["result"] = *result;
    }
    AddNotes(record, notes);
    // dump() without an indent yields a single line, which the one-record-per-line format relies
    // on.
    Write(record.dump());
}

void RequestTrace::Text(LinkKind link, std::string_view request,
                        const std::optional<std::string>& answer, const TraceNotes& notes) {
    if (!file_.IsOpen()) {
        return;
    }
    Json record = Start(++seq_, link, "text");
    // The access code is masked before the text enters the record. The conversion matters too,
    // because dump() throws on strings that are not valid UTF-8.
    record["request"] = Cp1251ToUtf8(MaskAccessCode(request));
    // The key is always written, with null for no answer, so silence can be told from an empty
    // answer; in Modbus records a missing "result" says this.
    record["answer"] = answer ? Json(Cp1251ToUtf8(*answer)) : Json(nullptr);
    AddNotes(record, notes);
    Write(record.dump());
}

// The frame is recorded as raw hex without unit or function, since bytes that failed their
// checksum cannot be relied on to name either.
void RequestTrace::BadCrc(LinkKind link, std::span<const std::uint8_t> frame) {
    if (!file_.IsOpen()) {
        return;
    }
    Json record = Start(++seq_, link, "bad-crc");
    record["frame"] = Hex(frame);
    Write(record.dump());
}

void RequestTrace::Write(const std::string& line) {
    // The stand-in detector answers whether or not its trace reached the disk.
    (void)file_.Write(line + '\n');
}

}  // namespace kavrim::sim
