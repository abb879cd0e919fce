// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kavrim {

// A manual page as the programs make it from their own option and command tables (each
// program's --manpage), so that the installed page cannot drift from what the program takes.
struct ManPage {
    struct Entry {
        std::string term;            // "--tcp HOST[:PORT]", "journal events [--csv FILE]"
        std::string text;            // lines joined into one paragraph
        std::vector<Entry> details;  // indented below the text (a command's options)
    };
    struct Section {
        std::string title;  // "COMMANDS"
        std::vector<Entry> entries;
        std::string text;           // paragraphs (a blank line between) before the entries
        bool preformatted = false;  // the text is kept line by line (a table, a sample file)
    };

    std::string name;     // "kavrim-cli"
    std::string summary;  // one line for NAME: "talk to a Kavrim-TEK gas detector"
    std::vector<std::string> synopsis;
    std::string description;
    std::vector<Section> sections;  // OPTIONS, COMMANDS, EXIT STATUS, ... in order
};

// The page in roff (man macros), section 1, dated by the version rather than the build day so
// that two builds of one version make the same page.
void WriteManPage(std::ostream& out, const ManPage& page, const std::string& version);

// The text with roff's special characters escaped: backslashes, a leading '.' or '\'', and
// '-' as a minus sign (options stay searchable and copy as typed).
std::string RoffText(const std::string& text);

}  // namespace kavrim
