// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/history/ServiceHistory.h"

namespace kavrim {

// The service history's writer: a thread of its own that opens the history file (at the first
// recording) and runs the recordings handed to it in order, so that whoever records (the window
// thread) never waits on the disk or on a lock another program holds. A recording that fails (the
// file locked beyond the busy timeout, the disk full) is dropped and reported; a file that cannot
// be opened is reported once and every recording is dropped from then on.
class HistoryWriter {
  public:
    // A recording: false when it failed, history.LastError() then says why.
    using Job = std::function<bool(ServiceHistory& history)>;
    // Gets every failure's message, on the writer thread.
    using Reporter = std::function<void(const std::string& message)>;

    // More recordings than this waiting means the file has been locked for long: new ones are
    // dropped (and reported) instead of growing the queue without bound.
    static constexpr std::size_t kMaxQueued = 512;

    HistoryWriter(std::filesystem::path file, Reporter report,
                  std::chrono::milliseconds busyTimeout = ServiceHistory::kDefaultBusyTimeout);
    // Runs what is queued, then ends the thread.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // Never waits for the disk.
    void Post(Job job);
    // Waits until everything posted before has run (the command-line program before it prints
    // what depends on it; tests).
    void Flush();
    // False once the file could not be opened (it is opened for the first recording).
    bool Usable() const { return usable_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    void Run(std::chrono::milliseconds busyTimeout);
    // The history file, opened for the first recording; null (and reported) when it cannot be.
    std::unique_ptr<ServiceHistory> OpenHistory(std::chrono::milliseconds busyTimeout);
    // One recording; a failed one is logged and reported.
    void RunJob(ServiceHistory& history, const Job& job);

    std::filesystem::path file_;
    Reporter report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool running_ = false;  // a job is being run
    bool stopping_ = false;
    std::atomic<bool> usable_{true};
    std::thread thread_;
};

}  // namespace kavrim
