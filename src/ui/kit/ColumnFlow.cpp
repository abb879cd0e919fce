// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ColumnFlow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "ui/kit/DialogLayout.h"

namespace kavrim::ui {
namespace {

// Works out once, from the places held by the content's DialogLayout, where one tall column of
// controls can be cut in two, and then switches between both arrangements. The constructor copies
// each control's place, and FindSplit derives the cut, the second column's shift and the
// two-column size from those copies. Apply writes new places into the layout, so controls added to
// the layout after construction are not moved.
struct Block {
    int top = 0;
    int bottom = 0;
    bool textOnly = true;
};

// Other kinds of widget count as text, so a block made only of them never ends the first column.
bool TakesInput(const QWidget* control) {
    return qobject_cast<const QAbstractButton*>(control) != nullptr ||
           qobject_cast<const QComboBox*>(control) != nullptr ||
           qobject_cast<const QLineEdit*>(control) != nullptr ||
           qobject_cast<const QGroupBox*>(control) != nullptr;
}

}  // namespace

ColumnFlow::ColumnFlow(QWidget* content) : content_(content) {
    const DialogLayout* layout = DialogLayout::Of(content);
    if (layout == nullptr) {
        oneColumn_ = twoColumns_ = content->size();
        return;
    }
    oneColumn_ = twoColumns_ = layout->BaseSize();
    for (const auto& [control, place] : layout->Places()) {
        placed_.push_back({control, place});
    }
    FindSplit();
}

void ColumnFlow::FindSplit() {
    // The frame: a group box around every other control.
    QRect all;
    for (const Placed& p : placed_) {
        all = all.united(p.place);
    }
    Placed* frame = nullptr;
    for (Placed& p : placed_) {
        if (qobject_cast<const QGroupBox*>(p.control.data()) != nullptr && p.place.contains(all)) {
            frame = &p;
        }
    }
    // The frame stays out of the blocks, because it overlaps them all and would merge them into
    // one. Its block remains -1, so Apply never shifts it.
    if (frame != nullptr) {
        frame->frame = true;
    }
    // The blocks, top to bottom: controls whose heights overlap belong to one.
    std::vector<Placed*> order;
    for (Placed& p : placed_) {
        if (&p != frame) {
            order.push_back(&p);
        }
    }
    std::sort(order.begin(), order.end(),
              [](const Placed* a, const Placed* b) { return a->place.top() < b->place.top(); });
    std::vector<Block> blocks;
    for (Placed* p : order) {
        const int top = p->place.top();
        // An exclusive edge, one more than QRect::bottom(): controls at 10-30 and 30-50 only touch
        // and form two blocks.
        const int bottom = p->place.top() + p->place.height();
        if (blocks.empty() || top >= blocks.back().bottom) {
            blocks.push_back({top, bottom});
        }
        Block& block = blocks.back();
        block.bottom = std::max(block.bottom, bottom);
        block.textOnly = block.textOnly && !TakesInput(p->control);
        p->block = static_cast<int>(blocks.size()) - 1;
    }
    // The cut that makes the taller column lowest, never right under a heading.
    int bestHeight = INT_MAX;
    for (std::size_t k = 1; k < blocks.size(); ++k) {
        if (blocks[k - 1].textOnly) {
            continue;
        }
        // Input blocks at 10-60, 70-120 and 130-170 give 100 for k = 1 and 110 for k = 2, so
        // split_ becomes 1. On a tie the upper cut stays.
        const int height = std::max(blocks[k - 1].bottom - blocks.front().top,
                                    blocks.back().bottom - blocks[k].top);
        if (height < bestHeight) {
            bestHeight = height;
            split_ = static_cast<int>(k);
        }
    }
    if (split_ == 0) {
        return;
    }
    const int left = all.left();
    // In that example 160 - 100 = 60 pixels are saved, and the second column moves up by 60. With
    // a width of 200 and a left edge of 10 it moves right by 190.
    const int saved = blocks.back().bottom - blocks.front().top - bestHeight;
    shift_ = QPoint(oneColumn_.width() - left, blocks.front().top - blocks[split_].top);
    twoColumns_ = QSize(oneColumn_.width() + shift_.x(), oneColumn_.height() - saved);
}

QSize ColumnFlow::Size(int columns) const {
    return columns == 2 ? twoColumns_ : oneColumn_;
}

void ColumnFlow::Apply(int columns) {
    columns = CanFlow() && columns == 2 ? 2 : 1;
    DialogLayout* layout = DialogLayout::Of(content_);
    if (columns == columns_ || layout == nullptr) {
        return;
    }
    columns_ = columns;
    const QSize size = Size(columns);
    layout->SetBaseSize(size);
    const QSize grown = size - oneColumn_;
    for (const Placed& p : placed_) {
        if (p.control == nullptr) {
            continue;
        }
        // Starts from the one-column place, so repeated switching does not add up shifts.
        QRect place = p.place;
        if (columns == 2 && p.block >= split_) {
            place.translate(shift_);
        } else if (columns == 2 && p.frame) {
            // The height part of `grown` is zero or negative: the frame gets wider but lower.
            place.setSize(place.size() + grown);
        }
        layout->SetPlace(p.control, place);
    }
}

}  // namespace kavrim::ui
