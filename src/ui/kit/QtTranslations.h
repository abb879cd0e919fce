// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace kavrim::ui {

// Makes Qt's own dialogs and boxes (file and print dialogs, the buttons of message boxes) speak
// Russian, as the rest of the program does, whatever the user's locale: installs Qt's Russian
// translations from Qt's translations folder. False when they are not there (the dialogs then
// stay in English); the program goes on either way.
bool InstallQtTranslations(QCoreApplication& application);

}  // namespace kavrim::ui
