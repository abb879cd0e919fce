// SPDX-License-Identifier: GPL-3.0-or-later
// The product version: every component decimal, whatever its digits.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/Version.h"

namespace kavrim::test {
namespace {

// Version texts are parsed and compared component by component, and a case without a version is a
// text that must be refused. The last test feeds the program's own version text through the same
// parser.
struct VersionCase {
    const char* text;
    std::optional<ProductVersion> version;
};

class ProductVersionParse : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ProductVersionParse, ReadsDecimalComponents) {
    const auto parsed = ParseProductVersion(GetParam().text);
    // Ends the test when only one side has a value, so the expected version can be read below
    // whenever parsing succeeded.
    ASSERT_EQ(parsed.has_value(), GetParam().version.has_value()) << GetParam().text;
    if (parsed) {
        const ProductVersion& want = *GetParam().version;
        EXPECT_EQ(parsed->major, want.major);
        EXPECT_EQ(parsed->minor, want.minor);
        EXPECT_EQ(parsed->patch, want.patch);
        EXPECT_EQ(parsed->tweak, want.tweak);
    }
}

// Two to four components are accepted, and missing ones are zero: "2.7" gives 2, 7, 0, 0. A
// component may go up to 65535, so 65536 is refused. Empty components, signs and a leading letter
// are refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductVersionParse,
    ::testing::Values(VersionCase{"0.1.0", ProductVersion{0, 1, 0, 0}},
                      VersionCase{"0.1.0.29", ProductVersion{0, 1, 0, 29}},
                      // Leading zeros are decimal: 08 is eight, 010 is ten.
                      VersionCase{"0.1.0.08", ProductVersion{0, 1, 0, 8}},
                      VersionCase{"0.1.0.010", ProductVersion{0, 1, 0, 10}},
                      VersionCase{"2.7", ProductVersion{2, 7, 0, 0}},
                      VersionCase{"65535.0.0.65535", ProductVersion{65535, 0, 0, 65535}},
                      VersionCase{"65536.0.0", std::nullopt}, VersionCase{"1", std::nullopt},
                      VersionCase{"1.2.3.4.5", std::nullopt}, VersionCase{"1..2", std::nullopt},
                      VersionCase{"1.2.", std::nullopt}, VersionCase{"1.-2", std::nullopt},
                      VersionCase{"v1.2", std::nullopt}, VersionCase{"", std::nullopt}));

// The text comes from the build, so a version in a form the parser refuses shows up here, with the
// text in the message.
TEST(ProductVersion, TheBuildsVersionParses) {
    EXPECT_TRUE(ParseProductVersion(ProductVersionText()).has_value()) << ProductVersionText();
}

}  // namespace
}  // namespace kavrim::test
