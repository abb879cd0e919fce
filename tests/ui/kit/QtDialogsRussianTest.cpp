// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs, as the program opens them through its interaction service, speak Russian.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>

#include "ui/PageTest.h"
#include "ui/kit/QtInteraction.h"

namespace kavrim::ui {
namespace {

// The texts of the buttons and labels of the modal dialog that opens while `open` runs, after a
// screenshot of it; the dialog is then closed.
QStringList TextsOfModal(const QString& screenshot, const std::function<void()>& open) {
    QStringList texts;
    // Queued before open() is called, because open() blocks in the dialog's own event loop: the
    // zero timer fires inside that loop, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog opened";
            return;
        }
        // Being the active modal widget does not yet mean being shown, so the screenshot waits for
        // that.
        test::WaitUntil([&] { return dialog->isVisible(); });
        test::Screenshot(*dialog, screenshot);
        for (const auto* label : dialog->findChildren<QLabel*>()) {
            // Asks about visibility relative to the dialog, so labels that are hidden inside it,
            // which a user never sees, do not count.
            if (label->isVisibleTo(dialog)) {
                texts << label->text();
            }
        }
        for (const auto* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(dialog)) {
                texts << button->text();
            }
        }
        // Ends the modal loop as a cancel would; without it open() would not return and the test
        // would hang.
        qobject_cast<QDialog*>(dialog)->reject();
    });
    open();
    return texts;
}

// The labels of Qt's dialogs in English that must not show.
const QStringList kEnglish = {"Look in:", "File name:", "Files of type:", "&Save", "&Open",
                              "Cancel",   "&Cancel",    "Save",           "Open"};

TEST(QtDialogs, FileDialogsAreRussian) {
    QtInteraction interaction;
    const FileRequest request{"events.csv", "csv", {"Comma Separated Files (*.csv)"}};
    // The save dialog comes first, then the open dialog; each is cancelled, so the results of both
    // calls are ignored.
    for (const bool save : {true, false}) {
        const QStringList texts =
            TextsOfModal(save ? "qt-save-file-dialog" : "qt-open-file-dialog", [&] {
                save ? interaction.SaveFile(nullptr, request)
                     : interaction.OpenFile(nullptr, request);
            });
        // An empty list would pass every check for missing English below, so the test stops here
        // instead.
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& english : kEnglish) {
            // Compares whole texts, mnemonic included: "Cancel" does not match "&Cancel", which is
            // why the list holds both spellings.
            EXPECT_FALSE(texts.contains(english)) << english.toStdString();
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join('|').toStdString();
        // The accepting button depends on the mode: with save true it must read "&Сохранить", with
        // save false "&Открыть".
        EXPECT_TRUE(
            texts.contains(save ? QStringLiteral("&Сохранить") : QStringLiteral("&Открыть")))
            << texts.join('|').toStdString();
    }
}

TEST(QtDialogs, MessageBoxButtonsAreRussian) {
    QtInteraction interaction;
    const QStringList texts = TextsOfModal("qt-message-box", [&] {
        interaction.Message(nullptr,
                            {"Внимание!", MessageIcon::kWarning, "Очистить журналы?", true});
    });
    EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
    EXPECT_FALSE(texts.contains(QStringLiteral("&Cancel")));
}

TEST(QtDialogs, ThePrintDialogIsRussian) {
    QtInteraction interaction;
    // Declared before the dialog that points to it, so that it is destroyed after it.
    QPrinter printer;
    QPrintDialog dialog(&printer);
    const QStringList texts =
        TextsOfModal("qt-print-dialog", [&] { interaction.RunModal(dialog); });
    EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("&Печать"))) << texts.join('|').toStdString();
    // This dialog has English labels of its own, such as "&Options >>", that the list for the file
    // dialogs lacks.
    for (const QString& english : {QStringLiteral("&Print"), QStringLiteral("Cancel"),
                                   QStringLiteral("&Options >>"), QStringLiteral("Properties")}) {
        EXPECT_FALSE(texts.contains(english)) << english.toStdString();
    }
}

}  // namespace
}  // namespace kavrim::ui
