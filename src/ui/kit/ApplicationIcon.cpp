// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ApplicationIcon.h"

namespace kavrim::ui {

QIcon ApplicationIcon() {
    // Read once: the program and its main window both ask, and decoding the three images is a
    // millisecond of the start. Kept to the end (never destroyed after the application).
    static const QIcon* const icon = [] {
        auto* made = new QIcon;
        for (const int size : {16, 48, 256}) {
            made->addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/kavrim-setup.png").arg(size),
                          QSize(size, size));
        }
        return made;
    }();
    return *icon;
}

}  // namespace kavrim::ui
