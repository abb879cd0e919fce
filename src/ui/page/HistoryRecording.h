// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryWriter.h"
#include "core/settings/HistorySettings.h"
#include "core/settings/SecretProtection.h"
#include "core/settings/SettingsStore.h"
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

// The window program's service history: with "History"/"Enabled" on, the recorder listens to
// the engine's notifications on the window thread, as a page does, and hands its recordings to
// the writer's thread; the file is "History"/"Database" or the default place. Off, it does
// nothing.
class HistoryRecording final : public QObject {
    Q_OBJECT

  public:
    HistoryRecording(Engine& engine, QtMessagePoster& poster, const SettingsStore& store);
    ~HistoryRecording() override;

    // Null while the history is off.
    HistoryRecorder* Recorder() { return recorder_.get(); }
    HistoryWriter* Writer() { return writer_.get(); }

  protected:
    bool event(QEvent* event) override;

  private:
    NotificationSubscriber subscriber_;
    std::unique_ptr<SecretProtection> secrets_;
    std::unique_ptr<HistoryWriter> writer_;
    std::unique_ptr<HistoryRecorder> recorder_;
};

// The history file that the settings name: "History"/"Database", else the default place.
std::filesystem::path HistoryFileOf(const HistorySettings& settings);

}  // namespace kavrim::ui
