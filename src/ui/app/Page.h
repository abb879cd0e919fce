#pragma once

#include <QWidget>
#include <cstdint>

#include "core/engine/Engine.h"
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

// One tab page of the main window. A page does its work while it is the current tab: the main
// window activates it (enabled, shown, subscribed to its notifications) and deactivates it
// (unsubscribed, its operation stopped). Engine notifications arrive as OnNotification on the
// window thread; the function keys of the program as OnKey.
class Page : public QWidget {
    Q_OBJECT

  public:
    Page(Engine& engine, QtMessagePoster& poster, QWidget* parent = nullptr);

    // The main window's tab switching.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

    // Esc (27), F1 (112), F2 (113) forwarded by the main window while this page is current.
    virtual void OnKey(int key) { (void)key; }

  protected:
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void OnNotification(const Notification& notification) { (void)notification; }

    bool event(QEvent* event) override;

    Engine& GetEngine() { return engine_; }
    NotificationSubscriber& Subscriber() { return subscriber_; }

  private:
    Engine& engine_;
    NotificationSubscriber subscriber_;
    bool active_ = false;
};

}  // namespace kavrim::ui
