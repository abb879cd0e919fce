// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Progress.h"

#include <unistd.h>

#include <ostream>

namespace kavrim::cli {

// Draws a counter in place: the constructor checks once that stderr is a terminal, Update redraws
// after a carriage return, and Finish, which the destructor also calls, ends a drawn line just
// once.
Progress::Progress(std::ostream& err, std::string what)
    : err_(err), what_(std::move(what)), enabled_(isatty(STDERR_FILENO) != 0) {}

Progress::~Progress() {
    Finish();
}

void Progress::Finish() {
    if (shown_) {
        err_ << '\n';
        shown_ = false;
    }
}

void Progress::Update(std::uint32_t done, std::uint32_t total) {
    if (!enabled_) {
        return;
    }
    err_ << '\r' << what_ << ": " << done << '/' << total << std::flush;
    shown_ = true;
}

}  // namespace kavrim::cli
