// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

namespace kavrim::ui {

// The function keys of the program: Esc, F1 and F2 pressed in any window of the program, modal
// dialogs included, are also sent to the main window as a ForwardedKeyEvent, and then handled
// as usual.
class KeyForwarder final : public QObject {
    Q_OBJECT

  public:
    explicit KeyForwarder(QObject* mainWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QObject> mainWindow_;
    // A key event that a widget ignores travels on to its parents; it is forwarded once.
    const QEvent* lastForwarded_ = nullptr;
    QPointer<QObject> lastReceiver_;
};

// The forwarded key: wparam of message 1124, the key code of Esc (27), F1 (112) or F2 (113).
class ForwardedKeyEvent final : public QEvent {
  public:
    static constexpr int kEscape = 27;
    static constexpr int kF1 = 112;
    static constexpr int kF2 = 113;

    explicit ForwardedKeyEvent(int key) : QEvent(EventType()), key_(key) {}
    int Key() const { return key_; }
    static QEvent::Type EventType();

  private:
    int key_;
};

}  // namespace kavrim::ui
