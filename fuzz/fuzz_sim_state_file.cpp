// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in detector's state file: JSON that a test or a user wrote by hand, read into a
// setup and configured into a detector.
//
// One input: the file's bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "sim/SimDetector.h"
#include "sim/StateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    sim::DetectorSetup setup;
    const bool taken = !sim::ReadState(json, setup).has_value();
    // Nothing after a NUL byte goes unread.
    KAVRIM_FUZZ_ASSERT(!taken || json.find('\0') == std::string_view::npos);
    // A state that reads is one a detector takes.
    sim::SimDetector detector;
    KAVRIM_FUZZ_ASSERT(sim::LoadState(json, detector).has_value() != taken);
    return 0;
}
