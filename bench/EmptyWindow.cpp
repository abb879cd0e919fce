// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a window
// of the main window's size with one text label, reporting the moment it is shown as
// kavrim-setup does.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/kit/ShownReporter.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1200, 750);  // about the main window's size
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Kavrim-TEK Setup"), &window));
    kavrim::ui::ReportWhenShown(window);
    window.show();
    return QApplication::exec();
}
