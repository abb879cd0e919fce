// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ShownReporter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace kavrim::ui {
namespace {

class FirstPaintWatcher final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint in progress has reached the screen.
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
            });
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void ReportWhenShown(QWidget& window) {
    window.installEventFilter(new FirstPaintWatcher(&window));
}

}  // namespace kavrim::ui
