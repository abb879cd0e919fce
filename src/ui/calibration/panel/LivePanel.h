// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/engine/Engine.h"
#include "ui/kit/NotificationSubscriber.h"

class QEvent;
class QHideEvent;
class QShowEvent;

namespace kavrim::ui {

class CalibrationPageHost;
class Settings;

// A panel of the calibration page that listens to the engine only while it is live: enabled and
// visible (the page or a holder shows the one panel that fits the sensor and hides the others;
// leaving the page disables it). Becoming live calls BecomeLive, where a panel subscribes and
// refreshes itself; ceasing to be live removes every subscription and then calls EndLive, where a
// panel closes its popups. Engine notifications arrive as OnNotification on the window thread.
class LivePanel : public QWidget {
    Q_OBJECT

  public:
    LivePanel(Settings& context, CalibrationPageHost* host, QWidget* parent);
    ~LivePanel() override;

    bool IsLive() const { return live_; }

  protected:
    virtual void BecomeLive() {}
    virtual void EndLive() {}
    virtual void OnNotification(const Notification& notification) { (void)notification; }

    Settings& Context() { return context_; }
    Engine& GetEngine();
    // Null for a panel made without a page.
    CalibrationPageHost* Host() const { return host_; }
    NotificationSubscriber& Subscriber() { return subscriber_; }

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void UpdateLive();

    Settings& context_;
    CalibrationPageHost* host_;
    NotificationSubscriber subscriber_;
    bool live_ = false;
};

}  // namespace kavrim::ui
