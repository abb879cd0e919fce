// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/HistoryLink.h"

#include "core/base/Log.h"
#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {

HistoryLink::HistoryLink(Engine& engine, QtMessagePoster& poster, const SettingsStore& store)
    : engine_(engine),
      poster_(poster),
      settings_(ReadHistorySettings(store)),
      secrets_(SettingsStore::KeyFileFor(store.FilePath())) {
    const std::filesystem::path file = settings_.database.empty()
                                           ? ServiceHistory::DefaultPath()
                                           : std::filesystem::path(settings_.database);
    // The writer logs what it drops; the program goes on without the recording.
    writer_ = std::make_unique<HistoryWriter>(file, HistoryWriter::Reporter{});
    recorder_ = std::make_unique<HistoryRecorder>(
        engine_, *writer_, HistoryRecorderOptions{settings_.technician, &secrets_, {}});
    window_ = poster_.Register(this);
    for (const std::uint32_t code : HistoryRecorder::Codes()) {
        engine_.Subscribe(window_, code);
    }
}

HistoryLink::~HistoryLink() {
    engine_.Unsubscribe(window_);
    poster_.Unregister(window_);
    recorder_.reset();
    writer_.reset();
}

bool HistoryLink::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        recorder_->OnNotification(static_cast<EngineEvent*>(event)->GetNotification());
        return true;
    }
    return QObject::event(event);
}

std::unique_ptr<HistoryLink> MakeHistoryLink(Engine& engine, QtMessagePoster& poster,
                                             const SettingsStore& store) {
    if (!ReadHistorySettings(store).enabled) {
        LogInfo("service history off (History/Enabled=0)");
        return nullptr;
    }
    return std::make_unique<HistoryLink>(engine, poster, store);
}

}  // namespace kavrim::ui
