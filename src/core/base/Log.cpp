// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Log.h"

#include <cerrno>
#include <mutex>

namespace kavrim {
namespace {

std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<LogSink>& CurrentSink() {
    static std::shared_ptr<LogSink> sink;
    return sink;
}

}  // namespace

namespace log_detail {

std::atomic<int> g_threshold{-1};

void Write(LogLevel level, const std::string& text) {
    // Callers often log a failure and then report errno: logging must leave it as it was.
    const int savedErrno = errno;
    const std::lock_guard<std::mutex> lock(SinkLock());
    // The level may have been lowered, or the sink removed, since the caller looked.
    if (CurrentSink() && IsLogged(level)) {
        CurrentSink()->Write(level, text);
    }
    errno = savedErrno;
}

}  // namespace log_detail

void SetLogSink(std::shared_ptr<LogSink> sink, LogLevel level) {
    const std::lock_guard<std::mutex> lock(SinkLock());
    CurrentSink() = std::move(sink);
    log_detail::g_threshold.store(CurrentSink() ? static_cast<int>(level) : -1,
                                  std::memory_order_relaxed);
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::kError:
            return "error";
        case LogLevel::kWarning:
            return "warning";
        case LogLevel::kInfo:
            return "info";
        case LogLevel::kDebug:
            return "debug";
    }
    return "?";
}

}  // namespace kavrim
