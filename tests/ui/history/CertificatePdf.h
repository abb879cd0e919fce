// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kavrim::ui::test {

// What the PDF tools of the system make of a PDF file: its text (pdftotext -layout), its page
// count and a PNG picture of each page in the test output folder (pdftoppm), named
// "<name>-<page>.png". Empty on a failure of the tool, with a test failure added.
QString PdfText(const QString& pdf);
// The text in the order it was drawn (pdftotext -raw): the lines of one table cell follow one
// another.
QString PdfDrawnText(const QString& pdf);
// The words drawn beyond the edges of their page (pdftotext -bbox), each with its page.
QStringList WordsOffThePage(const QString& pdf);
int PdfPageCount(const QString& pdf);
QStringList PdfPagePictures(const QString& pdf, const QString& name);
// The fonts the file uses, as pdffonts lists them (one line per font).
QStringList PdfFonts(const QString& pdf);

// The text without any white space: a long text that the document wraps over lines and cells
// is found whole in it.
QString WithoutSpace(const QString& text);

}  // namespace kavrim::ui::test
