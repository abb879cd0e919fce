// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace kavrim::ui {

QSize FrameReserve(const QWidget* window) {
    // Before a window is shown Qt only guesses its frame; window systems draw borders of a few
    // pixels and a title bar about two lines high. The larger of the two.
    const QSize framed = window->frameGeometry().size() - window->geometry().size();
    const QStyle* style = window->style();
    const int border =
        2 * std::max(4, style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window));
    const int titleBar = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                                  2 * window->fontMetrics().height());
    return framed.expandedTo(QSize(border, border + titleBar));
}

void FitIntoScreen(QWidget* window) {
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect free = screen->availableGeometry();
    const QSize reserve = FrameReserve(window);
    const QSize room = free.size() - reserve;
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
    const QSize outer = size + reserve;
    window->move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
                 free.y() + std::max(0, (free.height() - outer.height()) / 2));
}

QPoint InsideArea(QPoint corner, const QSize& frame, const QRect& free) {
    corner.setX(std::clamp(corner.x(), free.left(),
                           std::max(free.left(), free.right() + 1 - frame.width())));
    corner.setY(std::clamp(corner.y(), free.top(),
                           std::max(free.top(), free.bottom() + 1 - frame.height())));
    return corner;
}

QRect FreeAreaOf(const QWidget* window) {
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QPoint PlaceAboveOrBeside(const QRect& owner, const QSize& frame, const QRect& free) {
    const auto inside = [&](QPoint corner) { return InsideArea(corner, frame, free); };
    if (owner.top() - frame.height() >= free.top()) {
        return inside({owner.left(), owner.top() - frame.height()});
    }
    if (owner.right() + 1 + frame.width() <= free.right() + 1) {
        return inside({owner.right() + 1, owner.top()});
    }
    if (owner.left() - frame.width() >= free.left()) {
        return inside({owner.left() - frame.width(), owner.top()});
    }
    return inside({free.right() + 1 - frame.width(), free.top()});
}

}  // namespace kavrim::ui
