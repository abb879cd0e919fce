// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/panel/ScrolledContent.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kavrim::ui {

// Wraps a panel's controls in a scroll area and fixes its least width. `panel` must not have a
// layout yet, since a widget takes only one.
QWidget* ScrolledContent(QWidget* panel) {
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the room there is, never less than its controls need.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    // The scroll area takes ownership of the content and puts it inside its viewport, which is why
    // KeepContentWidth goes up two parents.
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return content;
}

void KeepContentWidth(QWidget* content) {
    auto* scroll = qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget());
    if (scroll == nullptr) {
        return;
    }
    // With content at least 200 wide and a bar of 15, the minimum is 215; the frame adds nothing
    // while the area has none.
    scroll->setMinimumWidth(content->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
}

}  // namespace kavrim::ui
