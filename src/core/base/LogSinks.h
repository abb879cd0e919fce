// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/Log.h"
#include "core/base/OutputFile.h"

namespace kavrim {

// "program: level: text" lines on a stream that a person watches (stderr of kavrim-cli -v).
class StreamLogSink final : public LogSink {
  public:
    StreamLogSink(std::FILE* stream, std::string program)
        : stream_(stream), program_(std::move(program)) {}
    void Write(LogLevel level, std::string_view text) override;

  private:
    std::FILE* stream_;
    std::string program_;
};

// Time-stamped lines appended to a file that support asks the user for. A file that has grown
// past `limitBytes` is kept as "<name>.1" (replacing the one before) and a new one is started, so
// the log never takes more than about twice the limit.
class FileLogSink final : public LogSink {
  public:
    static constexpr std::uintmax_t kDefaultLimitBytes = 1024 * 1024;

    // Null when the folder cannot be made or the file cannot be opened.
    static std::unique_ptr<FileLogSink> Open(const std::filesystem::path& path,
                                             std::uintmax_t limitBytes = kDefaultLimitBytes);
    ~FileLogSink() override = default;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    // The wall clock of the time stamps (tests fix it).
    void SetTimeSource(std::function<std::timespec()> now) { now_ = std::move(now); }

  private:
    explicit FileLogSink(OutputFile file);

    OutputFile file_;
    std::function<std::timespec()> now_;
};

// "$XDG_STATE_HOME/Kavrim/<program>.log", ~/.local/state when the variable is not set.
std::filesystem::path DefaultLogFile(std::string_view program);

// "YYYY-MM-DD HH:MM:SS.mmm" in local time: the stamp of log and trace lines.
std::string FormatLogTime(const std::timespec& when);

// The current wall-clock time with its fraction.
std::timespec WallClockNow();

}  // namespace kavrim
