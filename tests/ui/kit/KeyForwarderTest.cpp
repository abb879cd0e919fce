// SPDX-License-Identifier: GPL-3.0-or-later
// The program's function keys reach the main window once per press.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {
namespace {

class ForwardedKeys final : public QObject {
  public:
    std::vector<int> keys;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == ForwardedKeyEvent::EventType()) {
            keys.push_back(static_cast<ForwardedKeyEvent*>(event)->Key());
            return true;
        }
        return QObject::event(event);
    }
};

// A press that no widget takes travels up through the parents; a second press of the same key
// on the same widget is a press of its own, whatever address its event has.
TEST(KeyForwarder, EachPressIsForwardedOnceEvenWhenItTravelsUpThroughTheParents) {
    ForwardedKeys mainWindow;
    KeyForwarder forwarder(&mainWindow);
    qApp->installEventFilter(&forwarder);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();

    QTest::keyClick(edit, Qt::Key_F2);
    QTest::keyClick(edit, Qt::Key_F2);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_F1);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&forwarder);

    EXPECT_EQ(mainWindow.keys,
              (std::vector<int>{ForwardedKeyEvent::kF2, ForwardedKeyEvent::kF2,
                                ForwardedKeyEvent::kEscape, ForwardedKeyEvent::kF1}));
}

}  // namespace
}  // namespace kavrim::ui
