#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Pacing.h"
#include "core/transport/IConnector.h"
#include "sim/SimOptions.h"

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

// A directory of its own under the build tree's test output, removed with its files.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
std::vector<std::string> ReadLines(const std::string& path);

// Writes `request` and reads until `answerBytes` have arrived or kAnswerLimitMs passed; returns
// what arrived.
Bytes RawExchange(IConnector& link, const Bytes& request, std::size_t answerBytes);

}  // namespace kavrim::sim::test
