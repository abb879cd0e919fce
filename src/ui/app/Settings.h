#pragma once

#include <memory>

#include "core/engine/Engine.h"
#include "core/settings/ParameterProfile.h"
#include "core/settings/SettingsStore.h"
#include "ui/kit/QtMessagePoster.h"

namespace kavrim::ui {

// The one application context: the link settings, the passwords, the settings store and the
// engine. Created at start before the main window, destroyed at exit (the engine's worker is
// stopped first); every window reaches it through Settings::Instance().
class Settings {
  public:
    // `store` defaults to the user's settings file.
    explicit Settings(std::unique_ptr<SettingsStore> store = nullptr);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static Settings* Instance() { return instance_; }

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
    Engine& GetEngine() { return engine_; }

  private:
    static Settings* instance_;

    std::unique_ptr<SettingsStore> store_;
    QtMessagePoster poster_;
    Engine engine_;
};

}  // namespace kavrim::ui
