// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/base/Log.h"

namespace kavrim::ui {

bool InstallQtTranslations(QCoreApplication& application) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_ru" gathers the catalogues of Qt's modules; "qtbase_ru" alone holds the dialogs.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qt_ru"), folder) ||
        translator->load(QStringLiteral("qtbase_ru"), folder)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    LogWarning("Qt's Russian translations not found in ", folder.toStdString());
    return false;
}

}  // namespace kavrim::ui
