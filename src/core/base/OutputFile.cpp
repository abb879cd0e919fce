// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace kavrim {
namespace {

// Opens for writing, takes the advisory lock without waiting and empties the file only once the
// lock is ours, so a writer that is kept out leaves the other's file whole.
std::FILE* OpenExclusive(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        Close();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

bool OutputFile::Open(const std::filesystem::path& path, OpenMode mode) {
    Close();
    switch (mode) {
        case OpenMode::kCreate:
            file_ = std::fopen(path.c_str(), "wbe");
            break;
        case OpenMode::kAppend:
            file_ = std::fopen(path.c_str(), "abe");
            break;
        case OpenMode::kExclusive:
            file_ = OpenExclusive(path);
            break;
    }
    return file_ != nullptr;
}

void OutputFile::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool OutputFile::Write(std::string_view bytes) {
    if (file_ == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    return std::fflush(file_) == 0 && written;
}

}  // namespace kavrim
