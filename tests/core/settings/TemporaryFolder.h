/*
 * Gives each test its own folder under the system's temporary path, created before the test body
 * and deleted with its contents afterwards. The file helpers work in binary mode, so line endings
 * are compared exactly as stored.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kavrim::test {

// A fresh folder per test, removed afterwards: settings tests never touch the user's own files.
class TemporaryFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrim-settings-XXXXXX");
        // mkdtemp fills in the X characters in place, so the finished name is read from the
        // pattern afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path dir_;
};

}  // namespace kavrim::test
