// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliHistory.h"

#include <ostream>

#include "core/settings/SettingsStore.h"

namespace kavrim::cli {
namespace {

// Settles where a run's service history is kept and whether it is kept at all, and gives engine
// sessions their recorders. The first Attach makes the writer, which later sessions share. The
// writer's messages are gathered under a mutex by Report and printed by Flush or the destructor.
// This pointer and previous_ form a stack of live objects, so they must be destroyed in the
// reverse order of their making.
CliHistory* current = nullptr;

}  // namespace

CliHistory::CliHistory(const std::string& historyFile, bool noHistory, std::ostream& err)
    : err_(err) {
    const SettingsStore store;
    settings_ = ReadHistorySettings(store);
    enabled_ = !noHistory && settings_.enabled;
    file_ = !historyFile.empty()          ? std::filesystem::path(historyFile)
            : !settings_.database.empty() ? std::filesystem::path(settings_.database)
                                          : ServiceHistory::DefaultPath();
    // A --history given explicitly is kept even when the settings turn the history off.
    if (!historyFile.empty() && !noHistory) {
        enabled_ = true;
    }
    previous_ = current;
    current = this;
}

CliHistory::~CliHistory() {
    Flush();
    // The writer goes before the last print, so that a message it reports while stopping is still
    // shown.
    writer_.reset();
    PrintReports();
    current = previous_;
}

CliHistory* CliHistory::Current() {
    return current;
}

std::unique_ptr<HistoryRecorder> CliHistory::Attach(Engine& engine) {
    if (!enabled_) {
        return nullptr;
    }
    if (!writer_) {
        secrets_ = std::make_unique<SecretProtection>(
            SettingsStore::KeyFileFor(SettingsStore::DefaultSettingsPath()));
        writer_ = std::make_unique<HistoryWriter>(
            file_, [this](const std::string& message) { Report(message); });
    }
    // The recorder gets a raw pointer to secrets_, so it must not be used after this object is
    // gone.
    return std::make_unique<HistoryRecorder>(
        engine, *writer_, HistoryRecorderOptions{settings_.technician, secrets_.get(), {}});
}

void CliHistory::Flush() {
    if (writer_) {
        writer_->Flush();
    }
    PrintReports();
}

void CliHistory::Report(const std::string& message) {
    std::lock_guard lock(mutex_);
    reports_.push_back(message);
}

void CliHistory::PrintReports() {
    std::vector<std::string> reports;
    {
        // Swapping the list out keeps the lock short, so Report need not wait for the stream, and
        // prints each message once.
        std::lock_guard lock(mutex_);
        reports.swap(reports_);
    }
    for (const std::string& report : reports) {
        err_ << "kavrim-cli: warning: " << report << '\n';
    }
}

}  // namespace kavrim::cli
