// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/HistoryRecording.h"

#include "core/base/Log.h"
#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {

// Connects the engine's notifications to the history writer when the settings enable it. The
// constructor builds the writer, then the recorder that uses it, and subscribes to the recorder's
// codes; event then passes each engine notification to the recorder. With the history off, the
// three pointers stay null and nothing is subscribed.
std::filesystem::path HistoryFileOf(const HistorySettings& settings) {
    return settings.database.empty() ? ServiceHistory::DefaultPath()
                                     : std::filesystem::path(settings.database);
}

HistoryRecording::HistoryRecording(Engine& engine, QtMessagePoster& poster,
                                   const SettingsStore& store)
    : subscriber_(this, poster, engine) {
    const HistorySettings settings = ReadHistorySettings(store);
    if (!settings.enabled) {
        return;
    }
    secrets_ = std::make_unique<SecretProtection>(SettingsStore::KeyFileFor(store.FilePath()));
    writer_ = std::make_unique<HistoryWriter>(
        HistoryFileOf(settings),
        [](const std::string& message) { LogWarning("service history: ", message); });
    recorder_ = std::make_unique<HistoryRecorder>(
        engine, *writer_, HistoryRecorderOptions{settings.technician, secrets_.get(), {}});
    for (const std::uint32_t code : HistoryRecorder::Codes()) {
        engine.Subscribe(subscriber_.Id(), code);
    }
}

// The recorder holds a reference to the writer and a raw pointer to the secrets, so it must go
// first. secrets_ is released after this body, with the members.
HistoryRecording::~HistoryRecording() {
    subscriber_.UnsubscribeAll();
    recorder_.reset();  // no longer the engine's observer
    writer_.reset();    // runs what is queued
}

bool HistoryRecording::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        // Null when the constructor returned early; the event still counts as handled.
        if (recorder_) {
            recorder_->OnNotification(static_cast<EngineEvent*>(event)->GetNotification());
        }
        return true;
    }
    return QObject::event(event);
}

}  // namespace kavrim::ui
