// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <map>
#include <mutex>

#include "core/engine/MessagePoster.h"

namespace kavrim::ui {

// The window system as the engine sees it: every window that wants notifications registers
// here and gets a window id. Posting (from any thread) never waits: the notification joins a
// queue that the window thread hands out in order, each to its window if it still exists.
// A notification after a quiet spell wakes the window thread at once; those that follow within
// kBurstMs of a delivery wait for the next one, all together. A journal read posts two a
// chunk, hundreds a millisecond on a fast link, and waking the window thread for each cost as
// much processor time as the read itself on a machine with one free core.
class QtMessagePoster final : public QObject, public MessagePoster {
    Q_OBJECT

  public:
    QtMessagePoster();
    ~QtMessagePoster() override;

    // Window thread. The id stays valid until the window is destroyed or unregistered.
    WindowId Register(QObject* window);
    void Unregister(WindowId window);
    // The id of a registered window; 0 when it has none.
    WindowId IdOf(const QObject* window) const;

    bool IsWindow(WindowId window) const override;
    void Post(WindowId window, const Notification& notification) override;

    static constexpr int kBurstMs = 1;

  protected:
    bool event(QEvent* event) override;

  private:
    struct Queued {
        WindowId window;
        Notification notification;
    };

    // Window thread: hands out what is queued, one at a time (a window may open a modal dialog,
    // whose event loop delivers the next ones), then waits kBurstMs for more.
    void Deliver();

    mutable std::mutex mutex_;
    std::map<WindowId, QPointer<QObject>> windows_;
    WindowId next_ = 1;
    std::deque<Queued> queue_;
    bool delivering_ = false;  // a delivery event or the burst timer will look at the queue
    QTimer burst_;
};

}  // namespace kavrim::ui
