// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "core/engine/Engine.h"
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

class Interaction;
class Settings;

// One tab page of the main window. A page does its work while it is the current tab: the main
// window activates it (enabled, shown, subscribed to its notifications) and deactivates it
// (unsubscribed, its operation stopped). Engine notifications arrive as OnNotification on the
// window thread; the function keys of the program as OnKey.
//
// A page gets everything it works with from the application context handed to its constructor:
// the engine, the settings and the interaction service for its boxes and file dialogs. It builds
// its controls from its control table (670 x 372 dialog units, resized with the main window) and
// resolves those its code uses once, as typed members (RequireControl).
class Page : public QWidget {
    Q_OBJECT

  public:
    Page(Settings& settings, QWidget* parent = nullptr);

    // The main window's tab switching.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

    // Esc (27), F1 (112), F2 (113) forwarded by the main window while this page is current.
    virtual void OnKey(int key) { (void)key; }

    // What the page adds to the main window's status line while it is current (the
    // measurements page's next attempt after a lost link); empty for nothing.
    const QString& StatusNote() const { return statusNote_; }

  signals:
    void StatusNoteChanged();

  protected:
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void OnNotification(const Notification& notification) { (void)notification; }

    bool event(QEvent* event) override;

    Settings& Context() { return settings_; }
    Engine& GetEngine() { return engine_; }
    const Engine& GetEngine() const { return engine_; }
    Interaction& Ask();
    // Whether the operation may start now (its command is enabled only then).
    bool MayStart(Operation operation) const;
    NotificationSubscriber& Subscriber() { return subscriber_; }
    void SetStatusNote(const QString& note);

  private:
    Settings& settings_;
    Engine& engine_;
    NotificationSubscriber subscriber_;
    bool active_ = false;
    QString statusNote_;
};

}  // namespace kavrim::ui
