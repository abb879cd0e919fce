// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "core/modbus/LinkObserver.h"

namespace kavrim::bench {

// The time the exchanges that went over a serial line need on it at the least: every byte sent
// and received, ten bits each; the silence of 3.5 characters before each RTU frame, request or
// answer; and the detector's turnaround before each answer.
struct LineTime {
    std::uint32_t baud = 115200;
    double turnaroundSeconds = 0;

    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;     // RTU frames, both ways
    std::uint64_t exchanges = 0;  // requests, Modbus or text
    // When the first request went out and the last answer came in, for what a sequence spends
    // before and after its exchanges.
    std::optional<std::chrono::steady_clock::time_point> firstSent;
    std::optional<std::chrono::steady_clock::time_point> lastReceived;

    double WireSeconds() const { return static_cast<double>(bytes) * 10 / baud; }
    double SilenceSeconds() const { return static_cast<double>(frames) * 35 / baud; }
    double Seconds() const {
        return WireSeconds() + SilenceSeconds() +
               static_cast<double>(exchanges) * turnaroundSeconds;
    }
};

// Counts what the link layer sends and receives, for LineTime.
class LineTally final : public LinkObserver {
  public:
    explicit LineTally(LineTime start) : line_(start) {}

    void OnSent(LinkFraming framing, const std::uint8_t*, std::size_t count) override {
        std::lock_guard lock(mutex_);
        line_.bytes += count;
        line_.exchanges += 1;
        line_.frames += framing == LinkFraming::kRtu ? 1 : 0;
        if (!line_.firstSent) {
            line_.firstSent = std::chrono::steady_clock::now();
        }
    }
    void OnReceived(LinkFraming framing, const std::uint8_t*, std::size_t count) override {
        std::lock_guard lock(mutex_);
        line_.bytes += count;
        line_.frames += framing == LinkFraming::kRtu ? 1 : 0;
        line_.lastReceived = std::chrono::steady_clock::now();
    }

    LineTime Take() {
        std::lock_guard lock(mutex_);
        LineTime taken = line_;
        line_.bytes = line_.frames = line_.exchanges = 0;
        line_.firstSent.reset();
        line_.lastReceived.reset();
        return taken;
    }

  private:
    std::mutex mutex_;
    LineTime line_;
};

}  // namespace kavrim::bench
