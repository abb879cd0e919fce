// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/DialogLayout.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace kavrim::ui {
namespace {

// Controls beside each other keep at least this many pixels between them (or their starting
// distance, when that is smaller).
constexpr int kSpacing = 4;

// One direction of the geometry, so that both are worked out by the same code.
struct Span {
    int start;
    int length;
    int move;  // percent of the change
    int size;  // percent of the change
    int minimum;
};

int Share(int change, int percent) {
    return change * percent / 100;
}

// The smallest change (<= 0) of the dialog's length at which the span still holds.
int SmallestChange(const Span& span, int dialogLength) {
    int smallest = INT_MIN;
    const auto require = [&](int room, int percentLost) {
        // room - change * percentLost / 100 >= 0 for the shrinking change < 0.
        if (percentLost > 0 && room >= 0) {
            smallest = std::max(smallest, -room * 100 / percentLost);
        }
    };
    require(span.start, span.move);                   // the start stays inside
    require(dialogLength - span.start - span.length,  // the end stays inside
            100 - span.move - span.size);
    require(span.length - span.minimum, span.size);  // the control stays drawable
    return smallest;
}

// The smallest change at which `before` and `after` (one after the other along this direction)
// do not come closer than the spacing.
int SmallestChange(const Span& before, const Span& after) {
    const int gap = after.start - (before.start + before.length);
    // While the dialog shrinks, the gap closes by this share of the change.
    const int percentLost = after.move - before.move - before.size;
    if (gap < 0 || percentLost <= 0) {
        return INT_MIN;
    }
    const int room = gap - std::min(gap, kSpacing);
    return -room * 100 / percentLost;
}

bool Overlap(int startA, int lengthA, int startB, int lengthB) {
    return startA < startB + lengthB && startB < startA + lengthA;
}

}  // namespace

DialogLayout::DialogLayout(QWidget* dialog, QSize baseSize) : QLayout(dialog), base_(baseSize) {
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetMinimumSize);
}

DialogLayout* DialogLayout::Of(const QWidget* dialog) {
    return qobject_cast<DialogLayout*>(dialog->layout());
}

void DialogLayout::Add(QWidget* control, const QRect& place, Resize resize) {
    entries_.push_back(Entry{control, place, resize});
    control->setGeometry(PlaceAt(geometry().isValid() ? geometry().size() : base_, place, resize));
    invalidate();
}

void DialogLayout::SetBaseSize(QSize size) {
    base_ = size;
    invalidate();
}

QRect DialogLayout::PlaceAt(QSize size, const QRect& place, Resize resize) const {
    const int dx = size.width() - base_.width();
    const int dy = size.height() - base_.height();
    return QRect(place.x() + Share(dx, resize.moveX), place.y() + Share(dy, resize.moveY),
                 std::max(0, place.width() + Share(dx, resize.sizeX)),
                 std::max(0, place.height() + Share(dy, resize.sizeY)));
}

QRect DialogLayout::RulePlace(const QWidget* control, QSize size) const {
    for (const Entry& entry : entries_) {
        if (entry.control == control) {
            return PlaceAt(size, entry.place, entry.resize);
        }
    }
    return {};
}

std::vector<std::pair<QWidget*, QRect>> DialogLayout::Places() const {
    std::vector<std::pair<QWidget*, QRect>> places;
    for (const Entry& entry : entries_) {
        if (entry.control != nullptr) {
            places.emplace_back(entry.control.data(), entry.place);
        }
    }
    return places;
}

void DialogLayout::SetPlace(const QWidget* control, const QRect& place) {
    for (Entry& entry : entries_) {
        if (entry.control == control) {
            entry.place = place;
            entry.control->setGeometry(
                PlaceAt(geometry().isValid() ? geometry().size() : base_, place, entry.resize)
                    .translated(geometry().topLeft()));
        }
    }
    invalidate();
}

void DialogLayout::SetArrangement(std::function<void(const QRect&)> arrange) {
    arrange_ = std::move(arrange);
    invalidate();
}

void DialogLayout::addItem(QLayoutItem* item) {
    delete item;  // controls come through Add
}

QLayoutItem* DialogLayout::itemAt(int) const {
    return nullptr;
}

QLayoutItem* DialogLayout::takeAt(int) {
    return nullptr;
}

Qt::Orientations DialogLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

QSize DialogLayout::minimumSize() const {
    int dx = INT_MIN;
    int dy = INT_MIN;
    std::vector<Span> across;
    std::vector<Span> down;
    for (const Entry& entry : entries_) {
        const QWidget* control = entry.control;
        if (control == nullptr) {
            continue;
        }
        // A control that grows with the dialog may shrink to the minimum size set on it, or else
        // to half its starting size for a list, grid or graph (it still shows rows then) and a
        // quarter for anything else (a status line). A control of fixed size never shrinks.
        const bool list = qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
        const QSize fraction = entry.place.size() / (list ? 2 : 4);
        const QSize set = control->minimumSize();
        QSize needed(set.width() > 0 ? set.width() : fraction.width(),
                     set.height() > 0 ? set.height() : fraction.height());
        if (list) {
            needed = needed.expandedTo(control->minimumSizeHint());
        }
        const QRect& p = entry.place;
        const Resize& r = entry.resize;
        across.push_back({p.x(), p.width(), r.moveX, r.sizeX, std::min(needed.width(), p.width())});
        down.push_back(
            {p.y(), p.height(), r.moveY, r.sizeY, std::min(needed.height(), p.height())});
        dx = std::max(dx, SmallestChange(across.back(), base_.width()));
        dy = std::max(dy, SmallestChange(down.back(), base_.height()));
    }
    for (std::size_t a = 0; a < across.size(); ++a) {
        for (std::size_t b = 0; b < across.size(); ++b) {
            if (a == b) {
                continue;
            }
            if (Overlap(down[a].start, down[a].length, down[b].start, down[b].length)) {
                dx = std::max(dx, SmallestChange(across[a], across[b]));
            }
            if (Overlap(across[a].start, across[a].length, across[b].start, across[b].length)) {
                dy = std::max(dy, SmallestChange(down[a], down[b]));
            }
        }
    }
    return QSize(base_.width() + std::min(0, std::max(dx, -base_.width())),
                 base_.height() + std::min(0, std::max(dy, -base_.height())));
}

void DialogLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    for (const Entry& entry : entries_) {
        if (entry.control != nullptr) {
            entry.control->setGeometry(
                PlaceAt(rect.size(), entry.place, entry.resize).translated(rect.topLeft()));
        }
    }
    if (arrange_) {
        arrange_(rect);
    }
}

}  // namespace kavrim::ui
