// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kavrim::ui {

class Settings;

// "Загрузить профиль" and "Сохранить профиль" of the two parameter pages: the same file dialogs
// ("profile.ini", "*.ini") and the same parameter profile in the application context.

// Reads the whole profile from the chosen file into the context and saves it to the tool
// settings; false when the user chose no file.
bool LoadProfileFromFile(Settings& settings, QWidget* parent);
// Writes the context's profile into the chosen file; a file that cannot be written gets the
// error box "Сохранение файла не удалось.".
void SaveProfileToFile(Settings& settings, QWidget* parent);

}  // namespace kavrim::ui
