// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ApplicationIcon.h"

namespace kavrim::ui {

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : {16, 48, 256}) {
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/kavrim-setup.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

}  // namespace kavrim::ui
