// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/Settings.h"

#include <cerrno>
#include <cstring>

#include "core/base/Cp1251.h"
#include "core/base/Log.h"
#include "core/settings/AccessWords.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/ProfileIo.h"
#include "ui/kit/QtInteraction.h"

namespace kavrim::ui {

namespace {

// Passwords travel on the link in the detector's code page.
AccessPasswords ForTheLink(const AccessPasswords& passwords) {
    return AccessPasswords{Utf8ToCp1251(passwords.device), Utf8ToCp1251(passwords.manufacturer),
                           Utf8ToCp1251(passwords.calibration)};
}

}  // namespace

Settings::Settings(std::unique_ptr<SettingsStore> store, std::unique_ptr<Interaction> interaction)
    : store_(store ? std::move(store) : std::make_unique<SettingsStore>()),
      interaction_(interaction ? std::move(interaction) : std::make_unique<QtInteraction>()),
      engine_(&poster_),
      history_(MakeHistoryLink(engine_, poster_, *store_)) {
    engine_.SetPasswords(ForTheLink(DefaultAccessPasswords()));
}

Settings::~Settings() {
    engine_.StopOperation();
    engine_.CloseLink();
}

void Settings::Load() {
    link = ReadConnectionSettings(*store_);
    passwords = ReadAccessPasswords(*store_);
}

void Settings::SaveConnection() {
    WriteConnectionSettings(*store_, link);
    SaveStore();
}

void Settings::SavePasswords() {
    WriteAccessPasswords(*store_, passwords);
    SaveStore();
}

void Settings::SaveStore() {
    // The new values apply for this run all the same; only the log tells.
    if (!store_->Save()) {
        LogWarning("the settings cannot be saved to ", store_->FilePath().string(), ": ",
                   std::strerror(errno));
    }
}

void Settings::LoadProfile() {
    profile = ReadParameterProfile(*store_);
}

void Settings::SaveProfile() {
    WriteParameterProfile(*store_, profile);
    SaveStore();
}

void Settings::CopyLinkToEngine() {
    engine_.SetLinkSettings(link);
}

void Settings::CopyPasswordsToEngine() {
    engine_.SetPasswords(ForTheLink(passwords));
}

}  // namespace kavrim::ui
