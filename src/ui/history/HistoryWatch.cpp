// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/HistoryWatch.h"

#include <string>

namespace kavrim::ui {

HistoryWatch::HistoryWatch(std::filesystem::path file, QObject* parent)
    : QObject(parent), file_(std::move(file)) {
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &HistoryWatch::Poll);
    timer_.start();
}

HistoryWatch::~HistoryWatch() = default;

void HistoryWatch::Poll() {
    std::string error;
    if (!history_) {
        // Only reading: the window never makes the file, the recorder does.
        history_ = ServiceHistory::Open(file_, error, false);
        if (!history_) {
            problem_ = QString::fromStdString(error);
            return;
        }
        problem_.clear();
        // The recorder writes on; the window waits no longer than a moment for its lock.
        history_->SetBusyTimeout(std::chrono::milliseconds(50));
    }
    const auto version = history_->Connection().QueryInteger("PRAGMA data_version", error);
    if (!version) {
        return;  // busy for a moment: the next look sees it
    }
    if (*version != dataVersion_) {
        dataVersion_ = *version;
        emit Changed();
    }
}

}  // namespace kavrim::ui
