// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ShownReporter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace kavrim::ui {
namespace {

class FirstPaintWatcher final : public QObject {
  public:
    FirstPaintWatcher(QObject* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint in progress has reached the screen.
            QTimer::singleShot(0, watched, then_);
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    window.installEventFilter(new FirstPaintWatcher(&window, std::move(then)));
}

void ReportWhenShown(QWidget& window) {
    AfterFirstPaint(window, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
}

}  // namespace kavrim::ui
