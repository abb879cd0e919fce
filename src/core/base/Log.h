// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace kavrim {

// The support log: a few lines at the points where a field problem is diagnosed (link opened and
// closed, retries, refusals, reconnects). Off until a program gives it a sink; a call below the
// chosen level costs one relaxed atomic load and builds no text, so it may stand in the
// exchange path.
enum class LogLevel { kError = 0, kWarning = 1, kInfo = 2, kDebug = 3 };

// Where log lines go. Called from any thread, one line at a time (the log serialises calls).
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Sends every message at `level` or more severe to `sink`; a null sink switches the log off.
void SetLogSink(std::shared_ptr<LogSink> sink, LogLevel level);

// "error", "warning", "info", "debug".
std::string_view LogLevelName(LogLevel level);

namespace log_detail {

extern std::atomic<int> g_threshold;  // -1 while the log is off

void Write(LogLevel level, const std::string& text);

inline void Append(std::string& text, std::string_view part) {
    text += part;
}
inline void Append(std::string& text, char part) {
    text += part;
}
template <std::integral Number>
requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) void Append(std::string& text,
                                                                                 Number part) {
    text += std::to_string(part);
}

}  // namespace log_detail

inline bool IsLogged(LogLevel level) {
    return static_cast<int>(level) <= log_detail::g_threshold.load(std::memory_order_relaxed);
}

// The parts (texts, characters, whole numbers) are joined into one line only when it is logged.
template <typename... Parts>
void Log(LogLevel level, const Parts&... parts) {
    if (!IsLogged(level)) {
        return;
    }
    std::string text;
    (log_detail::Append(text, parts), ...);
    log_detail::Write(level, text);
}

template <typename... Parts>
void LogError(const Parts&... parts) {
    Log(LogLevel::kError, parts...);
}
template <typename... Parts>
void LogWarning(const Parts&... parts) {
    Log(LogLevel::kWarning, parts...);
}
template <typename... Parts>
void LogInfo(const Parts&... parts) {
    Log(LogLevel::kInfo, parts...);
}
template <typename... Parts>
void LogDebug(const Parts&... parts) {
    Log(LogLevel::kDebug, parts...);
}

}  // namespace kavrim
