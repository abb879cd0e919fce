// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/ProfileCommands.h"

#include "core/settings/ProfileFile.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

const FileRequest kProfileFile{
    QStringLiteral("profile.ini"), QStringLiteral("ini"), {QStringLiteral("*.ini")}};

}  // namespace

bool LoadProfileFromFile(Settings& settings, QWidget* parent) {
    const QString path = settings.Ask().OpenFile(parent, kProfileFile);
    if (path.isEmpty()) {
        return false;
    }
    settings.profile = LoadProfileFile(path.toStdString());
    settings.SaveProfile();
    return true;
}

void SaveProfileToFile(Settings& settings, QWidget* parent) {
    const QString path = settings.Ask().SaveFile(parent, kProfileFile);
    if (path.isEmpty()) {
        return;
    }
    if (!SaveProfileFile(path.toStdString(), settings.profile)) {
        ShowError(settings.Ask(), parent, Str(254));  // "Сохранение файла не удалось."
    }
}

}  // namespace kavrim::ui
