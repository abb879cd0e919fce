/*
 * Builds a page's controls from the caller's table and turns forwarded keys into presses of its
 * buttons.
 */
#include "ui/kit/ReadWritePage.h"

#include "ui/kit/ButtonPage.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {

ReadWritePage::ReadWritePage(Engine& engine, QtMessagePoster& poster,
                             std::span<const ControlSpec> controls, bool writes, QWidget* parent)
    : Page(engine, poster, parent), writes_(writes) {
    BuildControls(this, controls);
}

void ReadWritePage::OnKey(int key) {
    if (key == ForwardedKeyEvent::kF2) {
        PressButton(this, kRead);
    } else if (key == ForwardedKeyEvent::kF1 && writes_) {
        // With writes_ false F1 does nothing, so such a page's table needs no kWrite button.
        PressButton(this, kWrite);
    }
}

}  // namespace kavrim::ui
