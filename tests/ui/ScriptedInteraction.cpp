// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDialog>

namespace kavrim::ui::test {
namespace {

template <typename Answer>
Answer Next(std::deque<Answer>& answers, Answer otherwise) {
    if (answers.empty()) {
        return otherwise;
    }
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

// The watcher gets the caller's object, not the stored copy, so it may call ForgetCalls without
// losing what it is reading.
void ScriptedInteraction::Record(const Call& call) {
    calls_.push_back(call);
    if (watcher_) {
        watcher_(call);
    }
}

std::vector<QString> ScriptedInteraction::Messages() const {
    std::vector<QString> texts;
    for (const Call& call : calls_) {
        if (call.kind == CallKind::kMessage) {
            texts.push_back(call.box.text);
        }
    }
    return texts;
}

bool ScriptedInteraction::Message(QWidget*, const MessageBox& box) {
    Record(Call{CallKind::kMessage, box, {}, {}});
    return Next(messageAnswers_, !box.withCancel);
}

QString ScriptedInteraction::OpenFile(QWidget*, const FileRequest& request) {
    Record(Call{CallKind::kOpenFile, {}, request, {}});
    return Next(openAnswers_, QString());
}

QString ScriptedInteraction::SaveFile(QWidget*, const FileRequest& request) {
    Record(Call{CallKind::kSaveFile, {}, request, {}});
    return Next(saveAnswers_, QString());
}

int ScriptedInteraction::RunModal(QDialog& dialog) {
    Record(Call{CallKind::kModal, {}, {}, dialog.windowTitle()});
    const auto user = Next(modalAnswers_, std::function<void(QDialog&)>());
    // show() does not reset the result as exec() does, so an earlier Accepted would otherwise
    // remain.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    if (user) {
        user(dialog);
    }
    // A dialog that `user` has already closed keeps its result.
    if (dialog.isVisible()) {
        dialog.reject();
    }
    return dialog.result();
}

}  // namespace kavrim::ui::test
