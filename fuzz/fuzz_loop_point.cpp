// SPDX-License-Identifier: GPL-3.0-or-later
// A calibration loop point, whatever its values and validity (NaN, infinities, the largest
// floats, any integer), through to the loop file's line and the texts of its values.
//
// One input: per slot a byte whose bit 0 says valid, then the value's four bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "core/calibration/LoopLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    fuzz::FuzzInput input(data, size);
    SensorCalibrationLoopMeasurementsPoint point;
    for (std::size_t slot = 0; slot < kPointSlotCount; ++slot) {
        point.valid[slot] = (input.Byte() & 0x01) != 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | input.Byte();
        }
        point.values[slot] = value;
        (void)LoopValueText(point, slot);
    }
    const std::string line = FormatLoopLogLine(0, point);
    KAVRIM_FUZZ_ASSERT(line.find('\n') == std::string::npos);
    KAVRIM_FUZZ_ASSERT(line.find('\r') == std::string::npos);
    // A NaN or an infinity leaves its field empty: never "nan" or "inf" in the file.
    KAVRIM_FUZZ_ASSERT(line.find("nan") == std::string::npos);
    KAVRIM_FUZZ_ASSERT(line.find("inf") == std::string::npos);
    return 0;
}
