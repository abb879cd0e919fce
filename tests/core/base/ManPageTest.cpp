// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "core/base/ManPage.h"

namespace kavrim {
namespace {

// Page texts are turned into roff source and compared with the exact characters expected.
// Backslashes and hyphens are escaped wherever they stand, while a dot or quote matters only at
// the start of a line, where roff would read a request, and gets "\&" before it.
TEST(ManPage, EscapesWhatRoffWouldTakeAsMarkup) {
    const std::pair<std::string, std::string> cases[] = {
        {"--tcp HOST[:PORT]", "\\-\\-tcp HOST[:PORT]"},
        {"C:\\path", "C:\\epath"},
        {".ini files", "\\&.ini files"},
        {"'quoted", "\\&'quoted"},
        {"plain text", "plain text"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RoffText(text), expected) << text;
    }
}

TEST(ManPage, WrappedHelpLinesBecomeOneParagraphAndSamplesKeepTheirLines) {
    ManPage page;
    page.name = "kavrim-x";
    page.summary = "a program";
    page.synopsis = {"[OPTIONS]"};
    page.description = "first line\nsecond line\n\nanother paragraph";
    // The nested "--inner" entry must come out indented between .RS and .RE. The section marked
    // true is a sample: its lines stay apart under .nf, and its blank line becomes "\&".
    page.sections = {
        {"Options", {{"--count N", "stop after\nN polls", {{"--inner", "x", {}}}}}, {}, false},
        {"Sample", {}, "a = 1\n\n.b = 2", true}};
    std::ostringstream out;
    WriteManPage(out, page, "1.0");
    EXPECT_EQ(out.str(),
              ".TH KAVRIM-X 1 \"\" \"kavrim-x 1.0\" \"User Commands\"\n"
              ".SH NAME\nkavrim\\-x \\- a program\n"
              ".SH SYNOPSIS\n.B kavrim\\-x\n[OPTIONS]\n"
              ".SH DESCRIPTION\nfirst line second line\n.PP\nanother paragraph\n"
              ".SH OPTIONS\n.TP\n.B \\-\\-count N\nstop after N polls\n"
              ".RS\n.TP\n.B \\-\\-inner\nx\n.RE\n"
              ".SH SAMPLE\n.PP\n.nf\na = 1\n\\&\n\\&.b = 2\n.fi\n");
}

}  // namespace
}  // namespace kavrim
