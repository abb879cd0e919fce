/*
 * Sends a warning or error text to a modal Qt box, or to one process-wide sink while a sink is
 * set, which is decided anew at each call.
 */
#include "ui/kit/MessageBoxes.h"

#include <QMessageBox>

#include "ui/kit/StringTable.h"

namespace kavrim::ui {
namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

}  // namespace

void ShowMessage(QWidget* parent, MessageKind kind, const QString& text) {
    if (Sink()) {
        Sink()(kind, text);
        return;
    }
    if (kind == MessageKind::kWarning) {
        QMessageBox::warning(parent, Str(143), text);
    } else {
        QMessageBox::critical(parent, Str(144), text);
    }
}

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

}  // namespace kavrim::ui
