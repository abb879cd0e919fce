// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/HistoryLink.h"

#include <atomic>

#include "core/base/Log.h"
#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {
namespace {

// The answer of a query, posted to the window thread when the last copy of the job goes: after
// it ran, or when the writer dropped it unrun.
class QueryReply {
  public:
    QueryReply(HistoryLink* link, std::function<void(bool)> done)
        : link_(link), done_(std::move(done)) {}
    ~QueryReply() {
        QMetaObject::invokeMethod(
            link_, [done = std::move(done_), ok = ok_.load()] { done(ok); }, Qt::QueuedConnection);
    }
    QueryReply(const QueryReply&) = delete;
    QueryReply& operator=(const QueryReply&) = delete;

    void Set(bool ok) { ok_ = ok; }

  private:
    HistoryLink* const link_;  // outlives the writer, whose jobs hold the reply
    std::function<void(bool)> done_;
    std::atomic<bool> ok_{false};
};

}  // namespace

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

void HistoryLink::Query(HistoryWriter::Job job, std::function<void(bool)> done) {
    auto reply = std::make_shared<QueryReply>(this, std::move(done));
    writer_->Post([reply, job = std::move(job)](ServiceHistory& history) {
        const bool ok = job(history);
        reply->Set(ok);
        return ok;
    });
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
