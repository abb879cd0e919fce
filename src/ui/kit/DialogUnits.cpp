// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/DialogUnits.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace kavrim::ui {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width over the 52 Latin letters, as dialog templates measure it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseY_ = metrics.height();
    if (baseX_ < 1) {
        baseX_ = 1;
    }
    if (baseY_ < 1) {
        baseY_ = 1;
    }
}

QFont DialogUnits::DialogFont() {
    return QGuiApplication::font();
}

}  // namespace kavrim::ui
