// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a sensor's internal log: the split into three values, the record made from them, and
// the same line read with "@WCL1" on a scripted link. The whole input is the answer line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzInput.h"
#include "ScriptedTextLink.h"
#include "core/base/NumberText.h"
#include "core/sensorproto/SensorCommandSet.h"
#include "core/sensorproto/SensorIntlog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    using namespace kavrim::fuzz;

    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::optional<IntlogLine> split = SplitIntlogLine(line);
    const std::string_view text = TrimSpace(line);
    KAVRIM_FUZZ_ASSERT(split.has_value() == (!text.empty() && text.front() != '@'));
    if (split) {
        KAVRIM_FUZZ_ASSERT(!split->values[0].empty());
        std::size_t length = 0;
        for (const std::string& value : split->values) {
            KAVRIM_FUZZ_ASSERT(TrimSpace(value).size() == value.size());
            length += value.size();
        }
        KAVRIM_FUZZ_ASSERT(length <= text.size());
        // Value 3 ends before any ";" after its first character.
        KAVRIM_FUZZ_ASSERT(split->values[2].find(';', 1) == std::string::npos);
        const SensorIntlogRecord record = MakeIntlogRecord(*split);
        for (std::size_t i = 0; i < 3; ++i) {
            KAVRIM_FUZZ_ASSERT(record.hasValue[i] == !record.texts[i].empty());
        }
    }

    // A plain line read with "@WCL1" splits the same way.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos &&
        line.size() < 200) {
        ScriptedTextLink link(false, PacingMode::kFixed);
        link.connector->ReplyWhole(test::BytesOf(line + "\r\n"));
        IntlogLine read;
        const bool ok = SensorCommandSet(link.master).ReadIntlogLine("A", false, read);
        KAVRIM_FUZZ_ASSERT(ok == split.has_value());
        KAVRIM_FUZZ_ASSERT(!ok || read.values == split->values);
    }
    return 0;
}
