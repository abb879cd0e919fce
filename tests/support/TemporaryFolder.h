// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kavrim::test {

// A folder of the test's own under the system's temporary folder, removed with everything in
// it: tests never write beside the user's files or each other's.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(std::string_view prefix = "kavrim");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file inside it, as text.
    std::string File(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A test with a fresh folder of its own in `dir_`.
class TemporaryFolderTest : public ::testing::Test {
  protected:
    TemporaryFolder folder_;
    const std::filesystem::path dir_ = folder_.Path();
};

// The file's bytes as they are; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The file's lines without their line ends.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// The text cut at every `separator`; a trailing separator gives no empty last piece.
std::vector<std::string> SplitLines(std::string_view text, std::string_view separator = "\n");

}  // namespace kavrim::test
