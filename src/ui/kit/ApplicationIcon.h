// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace kavrim::ui {

// The program's icon in every size it is drawn in (16, 48 and 256 pixels), from the resources
// built into the program: the main window's big and small icon.
QIcon ApplicationIcon();

}  // namespace kavrim::ui
