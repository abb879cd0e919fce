// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryWriter.h"
#include "core/settings/HistorySettings.h"
#include "core/settings/SecretProtection.h"

namespace kavrim::cli {

// The service history of one run of kavrim-cli: where it is (--history, else "History"/
// "Database" of the settings file, else the default place), whether it is kept (--no-history,
// "History"/"Enabled") and the writer that every engine session's recorder hands its recordings
// to. The writer starts with the first session; its reports are printed on stderr as warnings
// when the run ends (or at Flush), never in the middle of a command's output.
class CliHistory {
  public:
    CliHistory(const std::string& historyFile, bool noHistory, std::ostream& err);
    ~CliHistory();
    CliHistory(const CliHistory&) = delete;
    CliHistory& operator=(const CliHistory&) = delete;

    // The history of the running command (set while RunCommandLine runs one), so that every
    // engine session records without each command having to know.
    static CliHistory* Current();

    bool Enabled() const { return enabled_; }
    const std::filesystem::path& File() const { return file_; }
    const HistorySettings& Settings() const { return settings_; }

    // A recorder for a session's engine; null when the history is off.
    std::unique_ptr<HistoryRecorder> Attach(Engine& engine);
    // Waits for every recording handed over so far, and prints what went wrong.
    void Flush();

  private:
    void Report(const std::string& message);
    void PrintReports();

    std::ostream& err_;
    HistorySettings settings_;
    std::filesystem::path file_;
    bool enabled_ = true;
    std::unique_ptr<SecretProtection> secrets_;
    std::unique_ptr<HistoryWriter> writer_;
    std::mutex mutex_;
    std::vector<std::string> reports_;
    CliHistory* previous_ = nullptr;
};

}  // namespace kavrim::cli
