/*
 * Writes link traffic to a trace file as it is reported. Sent and received bytes are masked first,
 * then formatted, written and flushed under one lock, which also guards the remembered request and
 * the clock. A received Modbus frame is masked with the help of the request sent before it, so
 * both directions must be reported in order.
 */
#include "core/sensorproto/LinkTrace.h"

#include "core/base/LogSinks.h"

namespace kavrim {

std::unique_ptr<LinkTrace> LinkTrace::Open(const std::filesystem::path& path) {
    // The "e" in the mode closes the file in any program the process starts.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<LinkTrace>(new LinkTrace(file));
}

LinkTrace::LinkTrace(std::FILE* file) : file_(file), now_(WallClockNow) {}

LinkTrace::~LinkTrace() {
    std::fclose(file_);
}

void LinkTrace::SetTimeSource(std::function<std::timespec()> now) {
    const std::lock_guard<std::mutex> lock(lock_);
    now_ = std::move(now);
}

void LinkTrace::OnSent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) {
    const std::lock_guard<std::mutex> lock(lock_);
    std::optional<TracedRequest> request;
    if (framing != LinkFraming::kText) {
        request = TracedRequestOf(framing, bytes, count);
        // Text lines skip this, so they leave the remembered Modbus request in place.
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

void LinkTrace::WriteLine(bool sent, LinkFraming framing, const std::vector<std::uint8_t>& bytes) {
    std::string line = FormatTraceLine(now_(), sent, framing, bytes);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace kavrim
