// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/settings/SecretProtection.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

// Checks that what Protect seals comes back through Unprotect, and how the key file behind both is
// treated. Protect makes a usable key file if there is none and returns text starting with "enc:",
// or nullopt when no key can be made. Unprotect returns unchanged whatever it cannot open. Each
// test has its own key path in a temporary folder, and a second SecretProtection on that path must
// work with the key the first one left.
class SecretProtectionTest : public test::TemporaryFolderTest {
  protected:
    std::filesystem::path KeyFile() const { return dir_ / "settings.key"; }
};

TEST_F(SecretProtectionTest, RoundTripsAnyText) {
    const SecretProtection protection(KeyFile());
    // The text with a zero byte needs its length of 10, or it would end after "nul". The last text
    // already starts with the prefix and must be sealed like the others.
    const std::string texts[] = {"",
                                 "8073916425",
                                 "пароль с пробелами",
                                 std::string(300, 'k'),
                                 std::string("nul\0inside", 10),
                                 "enc:looks protected"};
    for (const std::string& text : texts) {
        const auto sealed = protection.Protect(text);
        ASSERT_TRUE(sealed.has_value());
        EXPECT_TRUE(sealed->starts_with("enc:"));
        // An empty string is found at position 0 of any text, so a control character is searched
        // for in its place.
        EXPECT_EQ(sealed->find(text.empty() ? "\x01" : text), std::string::npos);
        EXPECT_EQ(protection.Unprotect(*sealed), text);
        EXPECT_EQ(SecretProtection(KeyFile()).Unprotect(*sealed), text);  // the key is kept
    }
}

TEST_F(SecretProtectionTest, EveryProtectionUsesAFreshNonce) {
    const SecretProtection protection(KeyFile());
    EXPECT_NE(protection.Protect("same"), protection.Protect("same"));
}

TEST_F(SecretProtectionTest, KeyFileIsMadeOnFirstProtectionOnly) {
    const SecretProtection protection(KeyFile());
    // Opening must not create a key: the text comes back as it is and no file appears.
    EXPECT_EQ(protection.Unprotect("enc:AAAA"), "enc:AAAA");
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    ASSERT_TRUE(protection.Protect("x").has_value());
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(SecretProtectionTest, WhatDoesNotOpenIsPlainText) {
    const SecretProtection protection(KeyFile());
    const std::string sealed = *protection.Protect("secret");
    std::string tampered = sealed;
    // Changes one character and keeps the length. The choice between 'A' and 'B' makes sure that
    // the character really differs.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    const std::string stored[] = {
        "secret",     "enc:", "enc:%%%", "enc:AAAA", tampered, sealed.substr(0, sealed.size() - 4),
        " " + sealed,
    };
    for (const std::string& text : stored) {
        EXPECT_EQ(protection.Unprotect(text), text);
    }
    const SecretProtection elsewhere(dir_ / "other.key");
    // Sealing something first gives other.key a key of its own, so the next check meets a wrong
    // key and not a missing one.
    ASSERT_TRUE(elsewhere.Protect("own").has_value());
    EXPECT_EQ(elsewhere.Unprotect(sealed), sealed);
}

TEST_F(SecretProtectionTest, KeyFileOfTheWrongSizeIsReplaced) {
    test::WriteFile(KeyFile(), "short");
    const SecretProtection protection(KeyFile());
    const auto sealed = protection.Protect("x");
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(std::filesystem::file_size(KeyFile()), 32u);
    EXPECT_EQ(SecretProtection(KeyFile()).Unprotect(*sealed), "x");
}

// A key file that others could read is made private again, and its key still opens what it
// sealed.
TEST_F(SecretProtectionTest, AKeyFileOthersCanReadIsMadePrivate) {
    const std::optional<std::string> sealed = SecretProtection(KeyFile()).Protect("secret");
    ASSERT_TRUE(sealed);
    ASSERT_EQ(::chmod(KeyFile().c_str(), 0644), 0);

    // Opening alone is enough to restrict the mode; no new sealing is needed.
    EXPECT_EQ(SecretProtection(KeyFile()).Unprotect(*sealed), "secret");
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SecretProtectionTest, NoKeyCanBeMade) {
    std::filesystem::create_directory(KeyFile());  // a folder where the key should go
    const SecretProtection protection(KeyFile());
    // Failure is reported as nullopt; the caller never gets the plain text back as if it were
    // sealed.
    EXPECT_EQ(protection.Protect("x"), std::nullopt);
    EXPECT_EQ(protection.Unprotect("enc:AAAA"), "enc:AAAA");
}

}  // namespace
}  // namespace kavrim
