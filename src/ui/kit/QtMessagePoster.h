// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <mutex>

#include "core/engine/MessagePoster.h"

namespace kavrim::ui {

// The window system as the engine sees it: every window that wants notifications registers
// here and gets a window id. Posting (from any thread) never waits: the notification travels
// as an event to the window thread, which hands it to the window if it still exists.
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

  protected:
    bool event(QEvent* event) override;

  private:
    mutable std::mutex mutex_;
    std::map<WindowId, QPointer<QObject>> windows_;
    WindowId next_ = 1;
};

}  // namespace kavrim::ui
