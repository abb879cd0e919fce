// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/LogSinks.h"

#include <system_error>

#include "core/base/UserFolders.h"

namespace kavrim {

void StreamLogSink::Write(LogLevel level, std::string_view text) {
    const std::string_view name = LogLevelName(level);
    // A string_view need not end in a zero byte, so its length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stream_, "%s: %.*s: %.*s\n", program_.c_str(), static_cast<int>(name.size()),
                 name.data(), static_cast<int>(text.size()), text.data());
    std::fflush(stream_);
}

std::unique_ptr<FileLogSink> FileLogSink::Open(const std::filesystem::path& path,
                                               std::uintmax_t limitBytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > limitBytes) {
        std::filesystem::path previous = path;
        previous += ".1";
        std::filesystem::rename(path, previous, error);
    }
    OutputFile file;
    if (!file.Open(path, OpenMode::kAppend)) {
        return nullptr;
    }
    return std::unique_ptr<FileLogSink>(new FileLogSink(std::move(file)));
}

FileLogSink::FileLogSink(OutputFile file) : file_(std::move(file)), now_(WallClockNow) {}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    const std::string stamp = FormatLogTime(now_());
    const std::string_view name = LogLevelName(level);
    std::string line = stamp;
    line += ' ';
    line += name;
    line += ": ";
    line += text;
    line += '\n';
    // A line that is still in a buffer when the program dies is no help to support, so each is
    // flushed; a log that cannot be written has nobody to tell.
    (void)file_.Write(line);
}

std::filesystem::path DefaultLogFile(std::string_view program) {
    return UserStateFolder() / "Kavrim" / (std::string(program) + ".log");
}

std::string FormatLogTime(const std::timespec& when) {
    std::tm local{};
    localtime_r(&when.tv_sec, &local);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // Continues at the end of the date text. The division cuts rather than rounds, so 999999999 ns
    // gives ".999" and never a fourth digit.
    std::snprintf(text + n, sizeof text - n, ".%03ld", when.tv_nsec / 1000000);
    return text;
}

std::timespec WallClockNow() {
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace kavrim
