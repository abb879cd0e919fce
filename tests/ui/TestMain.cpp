// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests: one application for all of them, on the offscreen platform unless the
// environment chooses another. The offscreen screen is a desktop's, 1920 x 1080 at 100 %, so
// that windows open at their starting size (the platform's own is 800 x 800).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "ui/kit/QtTranslations.h"

int main(int argc, char** argv) {
    // Read by the platform when the application starts; a file of this process's own.
    QFile screen(QDir::temp().filePath(
        QStringLiteral("kavrim-ui-tests-screen-%1.json").arg(QCoreApplication::applicationPid())));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (screen.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            screen.write(R"({"screens": [{"name": "desktop", "width": 1920, "height": 1080}]})");
            screen.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
        }
    }
    // The service history of the window program under test goes to a folder of this run's.
    const QByteArray dataHome =
        QDir::temp()
            .filePath(
                QStringLiteral("kavrim-ui-tests-data-%1").arg(QCoreApplication::applicationPid()))
            .toLocal8Bit();
    qputenv("XDG_DATA_HOME", dataHome);
    QApplication application(argc, argv);
    // Qt's own dialogs in the screenshots as the program shows them.
    kavrim::ui::InstallQtTranslations(application);
    if (screen.exists()) {
        screen.remove();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(dataHome)).removeRecursively();
    return result;
}
