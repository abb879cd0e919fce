// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

namespace kavrim::ui {

// SIGTERM, SIGINT and SIGHUP close the program the way the close button does (the worker
// stopped, the link closed), instead of killing it in the middle of an exchange.
class SignalCloser final : public QObject {
    Q_OBJECT

  public:
    explicit SignalCloser(std::function<void()> close, QObject* parent = nullptr);
    ~SignalCloser() override;

  private:
    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kavrim::ui
