// SPDX-License-Identifier: GPL-3.0-or-later
// Answers of the sensor modules: the field split, module data, unit number and fault flags on
// their own, and a whole read or write on a scripted link stored into a SensorState.
//
// One input:
//   byte 0     the parameter, by its index in the parameter table (modulo its size)
//   byte 1     bits 0-2 the values of the answer (modulo 5, plus 1), bit 3 the error answer is
//              taken, bit 4 a write or calibration instead of a read
//   the rest   the answer line (CR LF added)

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "ScriptedTextLink.h"
#include "core/base/NumberText.h"
#include "core/sensorproto/SensorCommandSet.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensorproto/SensorFaults.h"
#include "core/sensorproto/SensorStateFields.h"
#include "core/sensorproto/SensorStateStore.h"

namespace kavrim::fuzz {
namespace {

bool IsTrimmed(const std::string& value) {
    return TrimSpace(value).size() == value.size();
}

void CheckSplit(const std::string& text, std::size_t count) {
    std::vector<std::string> values(count, "old");
    const bool ok = SplitFields(text, values);
    // A split of several values needs a comma for each but the last.
    KAVRIM_FUZZ_ASSERT(!ok || static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) >=
                                  count - 1);
    std::size_t length = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        KAVRIM_FUZZ_ASSERT(IsTrimmed(values[i]));
        // Every value but the last ends at a comma, so it holds none.
        KAVRIM_FUZZ_ASSERT(i + 1 == values.size() || values[i].find(',') == std::string::npos);
        length += values[i].size();
    }
    KAVRIM_FUZZ_ASSERT(length <= text.size());
}

void CheckModuleData(const std::string& text) {
    const ModuleData data = ParseModuleData(text);
    for (std::size_t i = 0; i < kModuleDataChannels; ++i) {
        KAVRIM_FUZZ_ASSERT(data.serials[i].find(',') == std::string::npos);
        KAVRIM_FUZZ_ASSERT(data.values[i].find(',') == std::string::npos);
        KAVRIM_FUZZ_ASSERT(IsTrimmed(data.serials[i]) && IsTrimmed(data.values[i]));
        KAVRIM_FUZZ_ASSERT(!EqualIgnoringAsciiCase(data.serials[i], "NS"));
        KAVRIM_FUZZ_ASSERT(!EqualIgnoringAsciiCase(data.values[i], "ND"));
    }
}

void CheckFaults(const std::string& text) {
    const std::uint32_t flags = ParseFaultFlags(text);
    KAVRIM_FUZZ_ASSERT(FaultMessages(flags).size() ==
                       static_cast<std::size_t>(std::popcount(flags)));
}

// A value and its error pair are never valid together; a valid error pair is the mask.
void CheckState(const SensorState& state, SensorParameter parameter) {
    const SensorFieldView value = ValueFieldOf(state, parameter);
    const SensorFieldView fault = FaultFieldOf(state, parameter);
    KAVRIM_FUZZ_ASSERT(!(value.Valid() && fault.Valid()));
    if (fault.Valid()) {
        KAVRIM_FUZZ_ASSERT(state.FaultMask() == ParseFaultFlags(fault.texts[0]));
    } else {
        KAVRIM_FUZZ_ASSERT(state.FaultMask() == 0);
    }
    if (!value.Valid()) {
        for (const std::string& text : value.texts) {
            KAVRIM_FUZZ_ASSERT(text.empty());
        }
    }
}

}  // namespace
}  // namespace kavrim::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    using namespace kavrim::fuzz;

    FuzzInput input(data, size);
    const auto parameter =
        static_cast<SensorParameter>(input.Byte() % static_cast<int>(kSensorParameterCount));
    const std::uint8_t control = input.Byte();
    const auto values = static_cast<std::uint8_t>((control & 0x07) % 5 + 1);
    const bool withError = (control & 0x08) != 0;
    const bool write = (control & 0x10) != 0;
    const Bytes rest = input.Rest();
    const std::string line(rest.begin(), rest.end());

    for (std::size_t count = 1; count <= 5; ++count) {
        CheckSplit(line, count);
    }
    CheckModuleData(line);
    CheckFaults(line);
    (void)ParseUnitNumber(line);

    const SensorParameterInfo& info = InfoOf(parameter);
    ScriptedTextLink link(false, PacingMode::kFixed);
    link.connector->ReplyWhole(test::BytesOf(line + "\r\n"));
    SensorCommandSet commands(link.master);
    SensorState state;
    SensorReply reply;
    if (write) {
        const SensorWrite change{parameter, info.writeValues, values, true};
        const std::vector<std::string> sent(info.writeValues, "1");
        BeginWrite(state, change);
        const bool ok = commands.Write(change, "A", sent, false, reply);
        KAVRIM_FUZZ_ASSERT(!ok || (info.writeVerb != SensorWriteVerb::kNone &&
                                   reply.values.size() == values && !reply.error));
        StoreWrite(state, change, ok, reply);
    } else {
        const SensorRead read{parameter, values, withError && info.errorAnswer};
        const bool ok = commands.Read(read, false, reply);
        if (ok) {
            KAVRIM_FUZZ_ASSERT(reply.values.size() == (reply.error ? 1u : values));
            KAVRIM_FUZZ_ASSERT(!reply.error || read.withError);
        }
        StoreRead(state, read, ok, reply);
    }
    CheckState(state, parameter);
    return 0;
}
