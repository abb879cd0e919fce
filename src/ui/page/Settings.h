// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/engine/Engine.h"
#include "core/settings/ParameterProfile.h"
#include "core/settings/SettingsStore.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/QtMessagePoster.h"
#include "ui/page/HistoryLink.h"

namespace kavrim::ui {

// The application context: the link settings, the passwords, the parameter profile, the
// settings store, the poster that carries engine notifications to windows, the interaction
// service and the engine. Created at start before the main window and handed to it and to every
// page through their constructors; destroyed at exit (the engine's worker is stopped first).
class Settings {
  public:
    // `store` defaults to the user's settings file, `interaction` to Qt's boxes and dialogs.
    explicit Settings(std::unique_ptr<SettingsStore> store = nullptr,
                      std::unique_ptr<Interaction> interaction = nullptr);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads "Connection" and "Words".
    void Load();
    // Store and save: the link settings, the passwords.
    void SaveConnection();
    void SavePasswords();
    // Hands the link settings or the passwords to the engine.
    void CopyLinkToEngine();
    void CopyPasswordsToEngine();
    // The parameter profile of the two parameter pages: read from the store, and written back
    // into it and saved.
    void LoadProfile();
    void SaveProfile();
    // Saves the store; a store that cannot be written is not reported (the values apply for
    // this run), only logged.
    void SaveStore();

    LinkSettings link;
    AccessPasswords passwords;  // as typed (UTF-8)
    ParameterProfile profile;

    SettingsStore& Store() { return *store_; }
    QtMessagePoster& Poster() { return poster_; }
    Interaction& Ask() { return *interaction_; }
    Engine& GetEngine() { return engine_; }
    // The service history beside the engine; null when "History"/"Enabled" is 0.
    HistoryLink* History() { return history_.get(); }

  private:
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Interaction> interaction_;
    QtMessagePoster poster_;
    Engine engine_;
    std::unique_ptr<HistoryLink> history_;  // goes before the engine
};

}  // namespace kavrim::ui
