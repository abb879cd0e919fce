#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kavrim::ui {

enum class MessageKind { kWarning, kError };

// A message box with the caption of its kind ("Внимание!" or "Ошибка!").
void ShowMessage(QWidget* parent, MessageKind kind, const QString& text);

// Tests see messages here instead of a modal box. Null restores the boxes.
using MessageSink = std::function<void(MessageKind kind, const QString& text)>;
void SetMessageSink(MessageSink sink);

}  // namespace kavrim::ui
