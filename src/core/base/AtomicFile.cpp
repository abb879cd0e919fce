// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace kavrim {
namespace {

constexpr int kNameAttempts = 100;

// A name in the target's folder that no other writer in this or another process picks.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = path;
    // The process id separates processes and the atomic counter separates threads and repeated
    // calls.
    name += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return name;
}

bool WriteAll(int fd, std::string_view bytes) {
    // write may take only part of the bytes, so the loop goes on with the rest; a signal before
    // any byte was written just repeats the call.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    constexpr int kMaxLinks = 40;
    std::filesystem::path current = path;
    for (int link = 0; link < kMaxLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
            break;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) {
            break;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;
}

bool CanWriteFileAtomically(const std::filesystem::path& path) {
    if (path.empty() || !path.has_filename()) {
        errno = EINVAL;
        return false;
    }
    const std::filesystem::path target = FollowLinks(path);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path probe = TemporaryName(target);
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access) {
    if (path.empty() || !path.has_filename()) {
        errno = EINVAL;
        return false;
    }
    const std::filesystem::path target = FollowLinks(path);
    struct stat replaced {};
    const bool replaces = ::stat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    const mode_t createMode = access == FileAccess::kPrivate ? 0600 : 0666;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = TemporaryName(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    const bool moded = !replaces || ::fchmod(fd, replaced.st_mode & 07777) == 0;
    const bool written = moded && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) {
        error = errno;
    }
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        if (written && closed) {
            error = errno;
        }
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}

}  // namespace kavrim
