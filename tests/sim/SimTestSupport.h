// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Pacing.h"
#include "core/transport/IConnector.h"
#include "sim/SimOptions.h"
#include "support/TemporaryFolder.h"

namespace kavrim::sim::test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
// Long enough for any answer on a loaded machine; only a missing answer ever waits it out.
inline constexpr int kAnswerLimitMs = 5000;

// The master's own waits, but taking answers as soon as they arrive.
inline Pacing FastPacing() {
    return Pacing(SteadyClock::Instance(), PacingMode::kFast);
}

// kavrim-sim's options with TCP on any free port.
SimOptions TestOptions();

using kavrim::test::ReadLines;
using kavrim::test::TemporaryFolder;
using kavrim::test::WriteFile;

// Writes `request` and reads until `answerBytes` have arrived or kAnswerLimitMs passed; returns
// what arrived.
Bytes RawExchange(IConnector& link, const Bytes& request, std::size_t answerBytes);

}  // namespace kavrim::sim::test
