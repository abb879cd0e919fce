// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryWriter.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

#include "core/base/Log.h"

namespace kavrim {

// Moves recordings from their callers to one background thread through a bounded queue. Post
// appends a job under mutex_ and signals wake_; Run takes jobs in order and runs them with the
// mutex released, so posting goes on while the disk is busy. Flush waits on idle_ for an empty
// queue with no job running, and the destructor sets stopping_ and joins once Run has emptied the
// queue. The thread is started in the constructor's body, when every member it uses is ready.
HistoryWriter::HistoryWriter(std::filesystem::path file, Reporter report,
                             std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), report_(std::move(report)) {
    // The thread takes no signals: Ctrl-C and the like go to the program's own threads, whose
    // waits they are meant to cut short.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    // A new thread inherits its creator's signal mask, so everything is blocked just around the
    // start and the caller's own mask is put back after it.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    thread_ = std::thread([this, busyTimeout] { Run(busyTimeout); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HistoryWriter::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() < kMaxQueued) {
            queue_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    // Reported with the mutex released, on the thread that called Post.
    if (report_) {
        report_("service history: too many recordings waiting for " + file_.string() +
                "; this one was dropped");
    }
}

void HistoryWriter::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run takes a job off the queue before it runs it.
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

std::unique_ptr<ServiceHistory> HistoryWriter::OpenHistory(std::chrono::milliseconds busyTimeout) {
    std::string error;
    std::unique_ptr<ServiceHistory> history = ServiceHistory::Open(file_, error);
    if (history) {
        history->SetBusyTimeout(busyTimeout);
        return history;
    }
    usable_ = false;
    LogWarning("service history not kept: ", error);
    if (report_) {
        report_("service history not kept: " + error);
    }
    return history;
}

void HistoryWriter::RunJob(ServiceHistory& history, const Job& job) {
    if (job(history)) {
        return;
    }
    const std::string message = "service history: a recording was dropped: " + history.LastError();
    LogWarning(message);
    if (report_) {
        report_(message);
    }
}

void HistoryWriter::Run(std::chrono::milliseconds busyTimeout) {
    std::unique_ptr<ServiceHistory> history;
    bool opened = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Checking the queue rather than stopping_ lets the jobs still queued run before the
        // thread ends.
        if (queue_.empty()) {
            return;  // stopping, and everything has run
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so Flush cannot see an empty queue while the job has
        // yet to run.
        running_ = true;
        lock.unlock();
        // The file is opened (and made) for the first recording: a run that records nothing
        // leaves no file behind.
        if (!opened) {
            // Set before the attempt, so a failed open is not tried again and later jobs are taken
            // off the queue without being run.
            opened = true;
            history = OpenHistory(busyTimeout);
        }
        if (history) {
            RunJob(*history, job);
        }
        lock.lock();
        running_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace kavrim
