// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <tuple>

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

namespace {

void AddWorkingControls(const QWidget* window, std::vector<QRect>& controls) {
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        const bool working = qobject_cast<const QAbstractButton*>(control) != nullptr ||
                             qobject_cast<const QComboBox*>(control) != nullptr ||
                             qobject_cast<const QLineEdit*>(control) != nullptr ||
                             qobject_cast<const QAbstractItemView*>(control) != nullptr ||
                             qobject_cast<const QTabBar*>(control) != nullptr ||
                             control->property(kWorkingControl).toBool();
        if (!working || control->window() != window || !control->isVisible()) {
            continue;
        }
        // Each tab is a control of its own.
        if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                const QRect place = tabs->tabRect(tab);
                controls.emplace_back(tabs->mapToGlobal(place.topLeft()), place.size());
            }
        } else {
            controls.emplace_back(control->mapToGlobal(QPoint(0, 0)), control->size());
        }
    }
}

// The sorted distinct values, each clamped into [low, high].
std::vector<int> Clamped(std::vector<int> values, int low, int high) {
    for (int& value : values) {
        value = std::clamp(value, low, std::max(low, high));
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace

std::vector<QRect> WorkingControls(const QWidget* window) {
    std::vector<QRect> controls;
    AddWorkingControls(window, controls);
    // And those of the program's other windows on the screen.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !other->isMinimized() &&
            other->windowType() != Qt::Popup && other->windowType() != Qt::ToolTip) {
            AddWorkingControls(other, controls);
        }
    }
    return controls;
}

QPoint LeastCovering(QPoint preferred, const QSize& frame, const QRect& free,
                     std::span<const QRect> controls) {
    // A best place either is the preferred one or lies against an edge of a control or of the
    // free area in each direction: those are the places tried.
    std::vector<int> xs{preferred.x(), free.left(), free.right() + 1 - frame.width()};
    std::vector<int> ys{preferred.y(), free.top(), free.bottom() + 1 - frame.height()};
    for (const QRect& control : controls) {
        xs.insert(xs.end(), {control.left() - frame.width(), control.right() + 1});
        ys.insert(ys.end(), {control.top() - frame.height(), control.bottom() + 1});
    }
    xs = Clamped(std::move(xs), free.left(), free.right() + 1 - frame.width());
    ys = Clamped(std::move(ys), free.top(), free.bottom() + 1 - frame.height());
    const auto score = [&](QPoint place) {
        const QRect covering(place, frame);
        const auto covered = std::count_if(controls.begin(), controls.end(),
                                           [&](const QRect& c) { return covering.intersects(c); });
        const QPoint away = place - preferred;
        return std::make_tuple(
            covered, std::int64_t{away.x()} * away.x() + std::int64_t{away.y()} * away.y());
    };
    QPoint best = InsideArea(preferred, frame, free);
    auto bestScore = score(best);
    for (const int y : ys) {
        for (const int x : xs) {
            const auto placeScore = score({x, y});
            if (placeScore < bestScore) {
                best = {x, y};
                bestScore = placeScore;
            }
        }
    }
    return best;
}

QPoint PlaceAboveOrBeside(const QRect& owner, const QSize& frame, const QRect& free,
                          std::span<const QRect> controls) {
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
    return LeastCovering({free.right() + 1 - frame.width(), free.top()}, frame, free, controls);
}

}  // namespace kavrim::ui
