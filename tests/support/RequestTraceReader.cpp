// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RequestTraceReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace kavrim::test {
namespace {

using Json = nlohmann::json;

// Turns a trace file with one JSON object per line into TracedRequest records, and picks the
// writes out of them. ReadRequestTrace fills each record through IntOr and TextOr, which give a
// default for a key that is absent or of another type, so -1 or an empty text can mean "not
// recorded". IsAnyWrite alone decides what counts as a write; IsWrite and TracedWrites build on
// it.
int IntOr(const Json& record, const char* key, int fallback) {
    const auto it = record.find(key);
    return it != record.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string TextOr(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// A record without an address holds -1, which equals no unsigned 16-bit `at`.
bool TracedRequest::IsRead(std::uint16_t at) const {
    return kind == "modbus" && function == 4 && address == at;
}

bool TracedRequest::IsWrite(std::uint16_t at) const {
    return IsAnyWrite() && address == at;
}

bool TracedRequest::IsAnyWrite() const {
    return kind == "modbus" && (function == 6 || function == 16);
}

std::vector<TracedRequest> ReadRequestTrace(const std::filesystem::path& path) {
    std::vector<TracedRequest> requests;
    // A file that cannot be opened gives an empty list, with no test failure.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, malformed text gives a discarded value instead of a throw. An empty
        // line counts as malformed too.
        const Json record = Json::parse(line, nullptr, false);
        if (record.is_discarded() || !record.is_object()) {
            ADD_FAILURE() << "unreadable trace line: " << line;
            // The failure is recorded but not fatal, so the lines after it are still read.
            continue;
        }
        TracedRequest request;
        request.kind = TextOr(record, "kind");
        request.link = TextOr(record, "link");
        request.unit = IntOr(record, "unit", -1);
        request.function = IntOr(record, "function", -1);
        request.address = IntOr(record, "address", -1);
        request.count = IntOr(record, "count", -1);
        request.value = IntOr(record, "value", -1);
        request.data = TextOr(record, "data");
        request.result = IntOr(record, "result", -1);
        request.text = TextOr(record, "request");
        // Left unset without a string answer, which keeps "no answer" apart from an empty one.
        if (const auto answer = record.find("answer");
            answer != record.end() && answer->is_string()) {
            request.answer = answer->get<std::string>();
        }
        // value() falls back only when the key is missing, so a flag that is present has to be a
        // boolean.
        request.dropped = record.value("dropped", false);
        request.otherUnit = record.value("other_unit", false);
        request.busy = record.value("busy", false);
        request.corruptCrc = record.value("corrupt_crc", false);
        request.split = record.value("split", false);
        request.closed = record.value("closed", false);
        requests.push_back(std::move(request));
    }
    return requests;
}

std::vector<TracedRequest> TracedWrites(const std::vector<TracedRequest>& trace) {
    std::vector<TracedRequest> writes;
    for (const TracedRequest& request : trace) {
        if (request.IsAnyWrite()) {
            writes.push_back(request);
        }
    }
    return writes;
}

}  // namespace kavrim::test
