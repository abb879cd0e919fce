// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/engine/Engine.h"
#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryWriter.h"
#include "core/settings/HistorySettings.h"
#include "core/settings/SecretProtection.h"
#include "core/settings/SettingsStore.h"
#include "ui/kit/QtMessagePoster.h"

namespace kavrim::ui {

// The service history beside the window program's engine: the recorder, subscribed to its
// notifications for as long as the program runs (a window of its own, never shown), and the
// writer thread it hands its recordings to, so that the window thread never waits on the disk.
// Made by the application context when "History"/"Enabled" is on.
class HistoryLink final : public QObject {
  public:
    HistoryLink(Engine& engine, QtMessagePoster& poster, const SettingsStore& store);
    ~HistoryLink() override;

    const std::filesystem::path& File() const { return writer_->File(); }
    const HistorySettings& Settings() const { return settings_; }
    HistoryRecorder& Recorder() { return *recorder_; }
    // Waits until every recording so far is in the file (tests; the history window).
    void Flush() { writer_->Flush(); }
    // Runs `job` on the writer's thread after every recording handed to it so far, and then
    // `done` on the window thread with whether it ran and succeeded (false as well when the
    // file cannot be used or the job was dropped): the window thread never waits for it.
    void Query(HistoryWriter::Job job, std::function<void(bool)> done);

  protected:
    bool event(QEvent* event) override;

  private:
    Engine& engine_;
    QtMessagePoster& poster_;
    HistorySettings settings_;
    SecretProtection secrets_;
    std::unique_ptr<HistoryWriter> writer_;
    std::unique_ptr<HistoryRecorder> recorder_;
    WindowId window_ = 0;
};

// The history of the program's settings, or null when it is off.
std::unique_ptr<HistoryLink> MakeHistoryLink(Engine& engine, QtMessagePoster& poster,
                                             const SettingsStore& store);

}  // namespace kavrim::ui
