// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/ManPage.h"

#include <ostream>
#include <sstream>

namespace kavrim {
namespace {

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// Help texts wrap their lines for a terminal; a page is filled by man itself.
std::string Paragraph(const std::string& text) {
    std::string joined;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += line;
    }
    return RoffText(joined);
}

void WriteText(std::ostream& out, const std::string& text, bool preformatted) {
    if (text.empty()) {
        return;
    }
    if (!preformatted) {
        // A blank line starts a new paragraph; the lines of one are filled by man.
        std::string paragraph;
        std::istringstream lines(text);
        bool first = true;
        const auto flush = [&] {
            if (!paragraph.empty()) {
                out << (first ? "" : ".PP\n") << Paragraph(paragraph) << '\n';
                first = false;
                paragraph.clear();
            }
        };
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) {
                flush();
            } else {
                paragraph += line + '\n';
            }
        }
        flush();
        return;
    }
    out << ".PP\n.nf\n";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        out << (line.empty() ? std::string("\\&") : RoffText(line)) << '\n';
    }
    out << ".fi\n";
}

void WriteEntry(std::ostream& out, const ManPage::Entry& entry) {
    out << ".TP\n.B " << RoffText(entry.term) << '\n' << Paragraph(entry.text) << '\n';
    if (entry.details.empty()) {
        return;
    }
    out << ".RS\n";
    for (const ManPage::Entry& detail : entry.details) {
        WriteEntry(out, detail);
    }
    out << ".RE\n";
}

}  // namespace

std::string RoffText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\e";
        } else if (c == '-') {
            escaped += "\\-";
        } else {
            escaped += c;
        }
    }
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) {
        escaped.insert(0, "\\&");
    }
    return escaped;
}

void WriteManPage(std::ostream& out, const ManPage& page, const std::string& version) {
    out << ".TH " << Upper(page.name) << " 1 \"\" \"" << page.name << ' ' << version
        << "\" \"User Commands\"\n";
    out << ".SH NAME\n" << RoffText(page.name) << " \\- " << RoffText(page.summary) << '\n';
    out << ".SH SYNOPSIS\n";
    for (std::size_t i = 0; i < page.synopsis.size(); ++i) {
        out << (i == 0 ? "" : ".br\n") << ".B " << RoffText(page.name) << '\n'
            << RoffText(page.synopsis[i]) << '\n';
    }
    out << ".SH DESCRIPTION\n";
    WriteText(out, page.description, false);
    for (const ManPage::Section& section : page.sections) {
        out << ".SH " << Upper(section.title) << '\n';
        WriteText(out, section.text, section.preformatted);
        for (const ManPage::Entry& entry : section.entries) {
            WriteEntry(out, entry);
        }
    }
}

}  // namespace kavrim
