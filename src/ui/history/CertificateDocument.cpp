// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/CertificateDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextOption>
#include <utility>
#include <vector>

#include "core/sensors/ConcentrationFormat.h"

namespace kavrim::ui {
namespace {

// Turns a certificate into HTML, lays it out with QTextDocument and paints it page by page with a
// footer. The small text helpers feed the table builders, CertificateHtml joins the tables, and
// CertificateTextDocument fits the result to a device while leaving a strip free for the footer.
// PaintCertificate works the same way for a printer and a PDF writer, taking all its measurements
// from the device, so page size, margins and resolution must be set before it is called.
// WriteCertificatePdf does that setup for a file and commits it only after painting has succeeded.
constexpr double kMarginMm = 15;
constexpr int kResolutionDpi = 300;
// The footer uses this size less 2, so 8 points, both when its height is measured and when it is
// drawn; the two places must stay equal.
constexpr int kBodyPointSize = 10;

// Row, Table and the page template insert strings as they are, so free text has to be escaped here
// first; otherwise a "<" in a name would be read as markup.
QString Text(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// A text that the history may lack.
QString TextOrDash(const std::string& text) {
    return text.empty() ? QStringLiteral("—") : Text(text);
}

QString DateText(const CalendarDate& date) {
    return QString::fromStdString(DateCellText(date));
}

// The test is for presence, not for zero: a reading of 0 is printed as a number and only a missing
// one becomes a dash.
QString ValueText(std::optional<double> value) {
    return value ? QString::fromStdString(FormatConcentration(*value)) : QStringLiteral("—");
}

// Takes seconds since the epoch and shows them in the computer's local time zone: 3600 gives 01:00
// on a machine set to UTC.
QString TimeText(std::int64_t time) {
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("HH:mm"));
}

// The failure reason is looked at only for a point that is not ok, and it may be empty, in which
// case the bare verdict stands without a colon.
QString PointResult(const CertificatePoint& point) {
    if (point.ok) {
        return QStringLiteral("выполнена");
    }
    return point.failure.empty() ? QStringLiteral("не выполнена")
                                 : QStringLiteral("не выполнена: ") + Text(point.failure);
}

QString JoinedTechnicians(const Certificate& certificate) {
    QStringList names;
    for (const std::string& name : certificate.technicians) {
        names << Text(name);
    }
    return names.isEmpty() ? QStringLiteral("—") : names.join(QStringLiteral(", "));
}

// A header row (repeated at the top of every page the table runs on to) with each column's
// share of the width in percent, or a row of cells.
QString HeaderRow(const std::vector<std::pair<QString, int>>& columns) {
    QString row = QStringLiteral("<thead><tr>");
    for (const auto& [title, percent] : columns) {
        // The second percent sign in "%1%" is literal, so 8 becomes a width of 8%. The title goes
        // in last, so no later substitution can touch a percent sequence inside it.
        row += QStringLiteral("<th width=\"%1%\" align=\"left\">%2</th>").arg(percent).arg(title);
    }
    return row + QStringLiteral("</tr></thead>");
}

// Cells must arrive as finished HTML, in the same number and order as the columns given to
// HeaderRow; nothing here checks that.
QString Row(const QStringList& cells) {
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        row += QStringLiteral("<td>%1</td>").arg(cell);
    }
    return row + QStringLiteral("</tr>");
}

QString Table(const QString& rows) {
    return QStringLiteral(
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
               "border=\"1\" style=\"border-collapse: collapse; font-size: 9pt;\">") +
           rows + QStringLiteral("</table>");
}

QString IdentityTable(const Certificate& certificate) {
    const QString verification =
        certificate.verificationDate
            ? QString::fromStdString(VerificationDateText(*certificate.verificationDate))
            : QStringLiteral("—");
    // The two-argument form of arg replaces both markers in one pass, so a "%2" that happens to
    // occur in a label or value is left as text. With chained calls it would be taken for a
    // marker.
    const auto line = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td width=\"38%\">%1</td><td>%2</td></tr>").arg(label, value);
    };
    return Table(
        line(QStringLiteral("Программа"),
             Text(certificate.tool) + QStringLiteral(", версия ") + Text(certificate.toolVersion)) +
        line(QStringLiteral("Газоанализатор, серийный номер"),
             QStringLiteral("<b>%1</b>").arg(TextOrDash(certificate.detectorSerial))) +
        line(QStringLiteral("Версия встроенного ПО"), TextOrDash(certificate.firmware)) +
        line(QStringLiteral("Дата поверки"), verification) +
        line(QStringLiteral("Дата калибровки"), DateText(certificate.day)));
}

QString ChannelTable(const Certificate& certificate) {
    // The shares add up to 100 (8+12+12+11+21+21+15); widening one column means taking the same
    // amount from others.
    QString rows = HeaderRow({{QStringLiteral("Канал"), 8},
                              {QStringLiteral("Вещество"), 12},
                              {QStringLiteral("Диапазон"), 12},
                              {QStringLiteral("Единицы"), 11},
                              {QStringLiteral("Тип сенсора"), 21},
                              {QStringLiteral("Серийный номер сенсора"), 21},
                              {QStringLiteral("Результат"), 15}});
    for (const CertificateChannel& channel : certificate.channels) {
        rows +=
            Row({QString::number(channel.channel), TextOrDash(channel.substance),
                 TextOrDash(channel.range), TextOrDash(channel.units),
                 TextOrDash(channel.sensorType), TextOrDash(channel.sensorSerial),
                 channel.passed ? QStringLiteral("выполнена") : QStringLiteral("не выполнена")});
    }
    return Table(rows);
}

QString PointTable(const Certificate& certificate) {
    // These shares also add up to 100 (8+8+10+15+16+34+9). The result column gets the largest one
    // because it may hold a failure reason.
    QString rows = HeaderRow({{QStringLiteral("Канал"), 8},
                              {QStringLiteral("Точка"), 8},
                              {QStringLiteral("Эталон"), 10},
                              {QStringLiteral("До калибровки"), 15},
                              {QStringLiteral("После калибровки"), 16},
                              {QStringLiteral("Результат"), 34},
                              {QStringLiteral("Время"), 9}});
    for (const CertificateChannel& channel : certificate.channels) {
        // Each point gets its own row with the channel number repeated. A channel without points
        // adds nothing here, though it is still listed in ChannelTable.
        for (const CertificatePoint& point : channel.points) {
            rows += Row({QString::number(channel.channel), Text(point.point),
                         QString::fromStdString(FormatConcentration(point.reference)),
                         ValueText(point.asFound), ValueText(point.asLeft), PointResult(point),
                         TimeText(point.time)});
        }
    }
    return Table(rows);
}

QString CertificateHtml(const Certificate& certificate) {
    QString html = QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size: 16pt;\"><b>Сертификат калибровки</b></p>"
        "<p align=\"center\">газоанализатора Kavrim-TEK</p>");
    html += IdentityTable(certificate);
    html += QStringLiteral("<p><b>Калиброванные каналы</b></p>") + ChannelTable(certificate);
    html += QStringLiteral("<p><b>Точки калибровки</b></p>") + PointTable(certificate);
    html += QStringLiteral(
        "<p style=\"font-size: 8pt;\">Эталон — концентрация поверочной газовой смеси (точки C1, "
        "C2) или заданное значение сигнала (остальные точки). До и после калибровки — показания "
        "сенсора в единицах канала. Калибровка канала выполнена, когда выполнена последняя команда "
        "каждой его точки.</p>");
    html += QStringLiteral("<p>Калибровку выполнил: %1</p>").arg(JoinedTechnicians(certificate));
    html += QStringLiteral("<p>Дата следующей калибровки: <b>%1</b> (интервал %2 дн.)</p>")
                .arg(DateText(certificate.nextCalibrationDue))
                .arg(certificate.calibrationIntervalDays);
    html += QStringLiteral(
        "<p><br>Подпись: ______________________________ &nbsp;&nbsp; "
        "Дата: ____________________</p>");
    return html + QStringLiteral("</body></html>");
}

QFont CertificateFont(int pointSize) {
    QFont font;
    // Qt tries the families in this order, and the sans-serif hint guides the substitute when
    // neither is installed.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

// The height of the footer line under the body, in device pixels.
int FooterHeight(QPagedPaintDevice& device) {
    // Measured with the device's own metrics, since the same point size covers more pixels at a
    // higher resolution. Two line heights are reserved and the footer text is aligned to the
    // bottom, so the upper one remains as a gap: a line of 40 pixels reserves 80.
    return QFontMetrics(CertificateFont(kBodyPointSize - 2), &device).height() * 2;
}

}  // namespace

std::unique_ptr<QTextDocument> CertificateTextDocument(const Certificate& certificate,
                                                       QPagedPaintDevice& device) {
    auto document = std::make_unique<QTextDocument>();
    // Ties font sizes to the device's resolution. At 300 dpi a 10 point font is about 42 pixels
    // high, but at a 96 dpi screen resolution only about 13, which would come out far too small on
    // the page.
    document->documentLayout()->setPaintDevice(&device);
    document->setDefaultFont(CertificateFont(kBodyPointSize));
    QTextOption option = document->defaultTextOption();
    // A serial or a name longer than its cell breaks where it must rather than run out of it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    // The device's page margins already provide the white border, so the document's own default
    // margin is switched off.
    document->setDocumentMargin(0);
    document->setHtml(CertificateHtml(certificate));
    // This height sets where pages break and so what pageCount returns. With a page of 3200 pixels
    // and a footer of 80, each page holds 3120 pixels of body.
    document->setPageSize(QSizeF(device.width(), device.height() - FooterHeight(device)));
    return document;
}

int PaintCertificate(const Certificate& certificate, QPagedPaintDevice& device) {
    const std::unique_ptr<QTextDocument> document = CertificateTextDocument(certificate, device);
    const int pages = document->pageCount();
    QPainter painter;
    // Reported as 0 pages, which both the print command and the PDF writer treat as failure.
    if (!painter.begin(&device)) {
        return 0;
    }
    const QSizeF body = document->pageSize();
    const QFont footerFont = CertificateFont(kBodyPointSize - 2);
    const QString serial = QString::fromStdString(certificate.detectorSerial);
    for (int page = 0; page < pages; ++page) {
        // The first page is already there once painting begins; calling newPage for it too would
        // put out a blank sheet.
        if (page > 0) {
            device.newPage();
        }
        painter.save();
        // The document is one tall strip in which page n starts at n times the body height. With a
        // body of 3000 pixels, page index 2 shifts the strip up by 6000 and draws the part from
        // 6000 to 9000, which lands at the top of the sheet.
        painter.translate(0, -page * body.height());
        document->drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        // Undoes the shift, because the footer is placed in coordinates of the sheet and not of
        // the strip.
        painter.restore();
        painter.setFont(footerFont);
        const QRectF footer(0, body.height(), body.width(), device.height() - body.height());
        // A serial too long for the left half is shortened here only; the body holds it whole.
        const QString title =
            painter.fontMetrics().elidedText(QStringLiteral("Сертификат калибровки, ") + serial,
                                             Qt::ElideRight, static_cast<int>(footer.width() / 2));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, title);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages));
    }
    painter.end();
    return pages;
}

bool WriteCertificatePdf(const Certificate& certificate, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        QPdfWriter writer(&file);
        // Set before painting, because the page's size in pixels and the font metrics used for the
        // layout both depend on it.
        writer.setResolution(kResolutionDpi);
        writer.setCreator(QString::fromStdString(certificate.tool));
        writer.setTitle(QStringLiteral("Сертификат калибровки ") +
                        QString::fromStdString(certificate.detectorSerial));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        if (PaintCertificate(certificate, writer) == 0) {
            // Discards the temporary file, so a certificate already stored under that path stays
            // as it was.
            file.cancelWriting();
            return false;
        }
    }  // the writer finishes the file when it goes
    // Also returns false when an earlier write failed, for example on a full disk, so errors
    // during painting show up here.
    return file.commit();
}

QString CertificateFileName(const Certificate& certificate) {
    QString serial = QString::fromStdString(certificate.detectorSerial);
    for (QChar& character : serial) {
        // Only ASCII letters, digits, "-" and "_" stay; a dot, a space, a slash or a Cyrillic
        // letter becomes "_". This also removes any percent sign, which the chained arg calls
        // below could otherwise mistake for a marker.
        const bool kept =
            (character >= u'0' && character <= u'9') || (character >= u'A' && character <= u'Z') ||
            (character >= u'a' && character <= u'z') || character == u'-' || character == u'_';
        if (!kept) {
            character = u'_';
        }
    }
    // Padding with zeros keeps the date at eight digits: serial "A/1" on 5 March 2024 gives
    // "certificate-A_1-20240305.pdf".
    return QStringLiteral("certificate-%1-%2%3%4.pdf")
        .arg(serial)
        .arg(certificate.day.year, 4, 10, QLatin1Char('0'))
        .arg(certificate.day.month, 2, 10, QLatin1Char('0'))
        .arg(certificate.day.day, 2, 10, QLatin1Char('0'));
}

}  // namespace kavrim::ui
