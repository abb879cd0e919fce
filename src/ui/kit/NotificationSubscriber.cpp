// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

NotificationSubscriber::NotificationSubscriber(QObject* window, QtMessagePoster& poster,
                                               Engine& engine)
    : poster_(poster), engine_(engine), id_(poster.Register(window)) {}

NotificationSubscriber::~NotificationSubscriber() {
    // The engine lets go of the id first, so it holds no subscription for an id the poster has
    // already forgotten.
    engine_.Unsubscribe(id_);
    poster_.Unregister(id_);
}

void NotificationSubscriber::Subscribe(std::initializer_list<std::uint32_t> codes) {
    for (const std::uint32_t code : codes) {
        engine_.Subscribe(id_, code);
    }
}

void NotificationSubscriber::UnsubscribeAll() {
    engine_.Unsubscribe(id_);
}

}  // namespace kavrim::ui
