// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/base/OutputFile.h"
#include "core/modbus/LinkObserver.h"
#include "core/sensorproto/TraceFormat.h"

namespace kavrim {

// The link trace for support (kavrim-cli --trace FILE, the window program's
// "Diagnostics"/"TraceFile"): one time-stamped line per Modbus frame and text line in either
// direction, as hex and text, secrets masked (TraceFormat.h). Each line is flushed, so the trace
// holds everything up to a crash.
class LinkTrace final : public LinkObserver {
  public:
    // Truncates the file. Null when it cannot be created.
    static std::unique_ptr<LinkTrace> Open(const std::filesystem::path& path);
    ~LinkTrace() override = default;
    LinkTrace(const LinkTrace&) = delete;
    LinkTrace& operator=(const LinkTrace&) = delete;

    void OnSent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override;
    void OnReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override;

    // The wall clock of the time stamps (tests fix it).
    void SetTimeSource(std::function<std::timespec()> now);

  private:
    explicit LinkTrace(OutputFile file);
    void WriteLine(bool sent, LinkFraming framing, const std::vector<std::uint8_t>& bytes);

    std::mutex lock_;
    OutputFile file_;
    std::function<std::timespec()> now_;
    // The last Modbus request sent: the answer that follows is read against it.
    std::optional<TracedRequest> lastRequest_;
};

}  // namespace kavrim
