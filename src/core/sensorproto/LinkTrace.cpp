// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/LinkTrace.h"

#include "core/base/LogSinks.h"

namespace kavrim {

// Appends each block of link traffic to the trace file as one masked line. Sending a Modbus frame
// stores its decoded request, and the next Modbus answers are masked by it, so calls must come in
// link order. One mutex covers that request, the clock and the file.
std::unique_ptr<LinkTrace> LinkTrace::Open(const std::filesystem::path& path) {
    OutputFile file;
    if (!file.Open(path, OpenMode::kCreate)) {
        return nullptr;
    }
    return std::unique_ptr<LinkTrace>(new LinkTrace(std::move(file)));
}

LinkTrace::LinkTrace(OutputFile file) : file_(std::move(file)), now_(WallClockNow) {}

void LinkTrace::SetTimeSource(std::function<std::timespec()> now) {
    const std::lock_guard<std::mutex> lock(lock_);
    now_ = std::move(now);
}

void LinkTrace::OnSent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) {
    const std::lock_guard<std::mutex> lock(lock_);
    std::optional<TracedRequest> request;
    // Text lines leave the stored request as it is.
    if (framing != LinkFraming::kText) {
        request = TracedRequestOf(framing, bytes, count);
        lastRequest_ = request;
    }
    WriteLine(true, framing, MaskedForTrace(framing, true, request, bytes, count));
}

void LinkTrace::OnReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) {
    const std::lock_guard<std::mutex> lock(lock_);
    const std::optional<TracedRequest> request =
        framing == LinkFraming::kText ? std::nullopt : lastRequest_;
    WriteLine(false, framing, MaskedForTrace(framing, false, request, bytes, count));
}

// The caller holds lock_, which is not recursive, so the time source called here must not call
// back into this trace.
void LinkTrace::WriteLine(bool sent, LinkFraming framing, const std::vector<std::uint8_t>& bytes) {
    std::string line = FormatTraceLine(now_(), sent, framing, bytes);
    line += '\n';
    // The link goes on whether or not its trace line reached the disk.
    (void)file_.Write(line);
}

}  // namespace kavrim
