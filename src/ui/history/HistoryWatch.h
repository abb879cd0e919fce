// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "core/history/ServiceHistory.h"

namespace kavrim::ui {

// The history window's own connection to the history file, for reading, and its watch on the
// file: twice a second it asks SQLite whether another connection (the recorder of this
// program, or a command-line run beside it) has committed anything since, and says so. A file
// that is not there yet, or cannot be used, is tried again at each look.
class HistoryWatch final : public QObject {
    Q_OBJECT

  public:
    static constexpr int kPollIntervalMs = 500;

    explicit HistoryWatch(std::filesystem::path file, QObject* parent = nullptr);
    ~HistoryWatch() override;

    // Null while the file cannot be opened.
    ServiceHistory* History() { return history_.get(); }
    const std::filesystem::path& File() const { return file_; }
    // Why the file cannot be read; empty while it can.
    const QString& Problem() const { return problem_; }

    // Looks at once; Changed() when the history holds something new (or has just opened).
    void Poll();

  signals:
    void Changed();

  private:
    std::filesystem::path file_;
    std::unique_ptr<ServiceHistory> history_;
    std::int64_t dataVersion_ = -1;
    QString problem_;
    QTimer timer_;
};

}  // namespace kavrim::ui
