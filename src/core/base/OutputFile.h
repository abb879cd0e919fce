// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace kavrim {

// How an OutputFile opens its file.
enum class OpenMode {
    kCreate,     // created, or emptied when it exists
    kAppend,     // created, or written on at its end
    kExclusive,  // as kCreate, but only once no other writer holds the file: other programs
                 // that open it this way are kept out while it is open
};

// A file written piece by piece, each piece flushed at once so that the file holds everything up
// to a crash, and closed when the object goes. The logs and traces of the programs write through
// it; a write says whether every byte reached the file.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;

    // Closes the file open before, then opens `path`. False when it cannot be opened (or, for
    // kExclusive, is held by another writer); the object then holds no file.
    [[nodiscard]] bool Open(const std::filesystem::path& path, OpenMode mode);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // Writes `bytes` and flushes them. False when the file is not open or not all of them were
    // written (a full disk, a broken medium).
    [[nodiscard]] bool Write(std::string_view bytes);

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace kavrim
