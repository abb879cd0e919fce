// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/CertificatePdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace kavrim::ui::test {
namespace {

// Runs one tool to its end and returns its standard output. A tool that cannot start, takes over
// 30 seconds, crashes or exits with a code other than 0 adds a test failure and gives an empty
// string. The failure is not fatal, so the callers go on and must cope with empty text.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString PdfText(const QString& pdf) {
    // The final "-" sends the text to standard output, where Run() collects it, instead of to a
    // file beside the PDF.
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString PdfDrawnText(const QString& pdf) {
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

QStringList WordsOffThePage(const QString& pdf) {
    const QString boxes =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression page(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    // The coordinates may be negative, as a word beyond the left or top edge has a minimum below
    // zero; without the "-" in the pattern such a word would go unnoticed.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" "
                       "yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    QStringList off;
    double width = 0;
    double height = 0;
    int number = 0;
    // The tool writes each page's tag before the words on it, so width, height and number hold for
    // the words that follow until the next page tag.
    for (const QString& line : boxes.split('\n')) {
        if (const auto match = page.match(line); match.hasMatch()) {
            width = match.captured(1).toDouble();
            height = match.captured(2).toDouble();
            ++number;
        } else if (const auto found = word.match(line); found.hasMatch()) {
            // The origin is the top left corner, so the minima are compared with 0 and the maxima
            // with the page size. A word that just touches an edge counts as on the page.
            if (found.captured(1).toDouble() < 0 || found.captured(2).toDouble() < 0 ||
                found.captured(3).toDouble() > width || found.captured(4).toDouble() > height) {
                off << QStringLiteral("page %1: %2").arg(number).arg(found.captured(5));
            }
        }
    }
    return off;
}

int PdfPageCount(const QString& pdf) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // The multiline option lets ^ and $ match at each line, as the page count stands in the midst
    // of other lines. With no match the result is 0.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

QStringList PdfPagePictures(const QString& pdf, const QString& name) {
    const QString prefix = QStringLiteral(KAVRIM_TEST_OUTPUT_DIR "/") + name;
    QDir().mkpath(QStringLiteral(KAVRIM_TEST_OUTPUT_DIR));
    QDir folder(QStringLiteral(KAVRIM_TEST_OUTPUT_DIR));
    // Pictures of an earlier run go first: if that run had five pages and this one has two, three
    // stale files would be counted. The pattern also takes in a longer name that begins with this
    // one and "-", so names must not overlap that way.
    for (const QString& old : folder.entryList({name + QStringLiteral("-*.png")}, QDir::Files)) {
        folder.remove(old);
    }
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf, prefix});
    QStringList pictures;
    // The tool pads page numbers to equal length, so the order by name is the order of pages.
    for (const QString& file :
         folder.entryList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name)) {
        pictures << folder.filePath(file);
    }
    return pictures;
}

QStringList PdfFonts(const QString& pdf) {
    // Empty parts are dropped, so the trailing newline adds no line. After a failed run the list
    // is empty, and mid(2) of it is empty too.
    QStringList lines = Run(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts);
    // Two header lines: the column names and a rule.
    return lines.mid(2);
}

QString WithoutSpace(const QString& text) {
    QString result;
    for (const QChar character : text) {
        // Takes out line breaks, form feeds between pages and no-break spaces as well as plain
        // spaces. Expected texts have to pass through here too, or their own spaces would prevent
        // a match.
        if (!character.isSpace()) {
            result += character;
        }
    }
    return result;
}

}  // namespace kavrim::ui::test
