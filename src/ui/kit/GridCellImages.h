// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace kavrim::ui {

// The outcome marks of a write, drawn rather than loaded so that the tool needs no image
// files: a green tick for a value written and a red cross for a value that failed.
QIcon WrittenMarkIcon();
QIcon FailedMarkIcon();

}  // namespace kavrim::ui
