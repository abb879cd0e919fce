// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavrim::ui {

// The program's texts by their resource numbers; an unknown number gives an empty text.
QString Str(int id);

}  // namespace kavrim::ui
