// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "ui/kit/Interaction.h"

namespace kavrim::ui::test {

// The interaction service of the window tests. Every call is recorded. Answers come from queues,
// one per kind of call, in the order of the calls; a call without a queued answer is answered
// as by a user who closes what opened: OK for a box that has only OK, Cancel for one that asks,
// no file, a rejected dialog. No native box or dialog ever opens.
class ScriptedInteraction final : public Interaction {
  public:
    enum class CallKind { kMessage, kOpenFile, kSaveFile, kModal };
    struct Call {
        CallKind kind;
        MessageBox box;       // kMessage
        FileRequest file;     // kOpenFile, kSaveFile
        QString dialogTitle;  // kModal: the dialog's window title
    };

    void AnswerMessage(bool ok) { messageAnswers_.push_back(ok); }
    // An empty path is a cancelled file dialog.
    void AnswerOpenFile(const QString& path) { openAnswers_.push_back(path); }
    void AnswerSaveFile(const QString& path) { saveAnswers_.push_back(path); }
    // What the user does in the next modal dialog, which is shown (without a modal loop of its
    // own) while `user` runs; a dialog still open afterwards is rejected.
    void AnswerModal(std::function<void(QDialog&)> user) {
        modalAnswers_.push_back(std::move(user));
    }
    // Looks at every call as it comes, before it is answered (what the window shows then).
    void Watch(std::function<void(const Call&)> watcher) { watcher_ = std::move(watcher); }

    const std::vector<Call>& Calls() const { return calls_; }
    // The texts of the message boxes so far.
    std::vector<QString> Messages() const;
    void ForgetCalls() { calls_.clear(); }

    bool Message(QWidget* parent, const MessageBox& box) override;
    QString OpenFile(QWidget* parent, const FileRequest& request) override;
    QString SaveFile(QWidget* parent, const FileRequest& request) override;
    int RunModal(QDialog& dialog) override;

  private:
    void Record(const Call& call);

    std::deque<bool> messageAnswers_;
    std::deque<QString> openAnswers_;
    std::deque<QString> saveAnswers_;
    std::deque<std::function<void(QDialog&)>> modalAnswers_;
    std::function<void(const Call&)> watcher_;
    std::vector<Call> calls_;
};

}  // namespace kavrim::ui::test
