// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration certificate as a PDF: every field in its text, fonts embedded, nothing drawn
// off the page at any length of the texts, and pictures of its pages to look at.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <algorithm>

#include "ui/PageTest.h"
#include "ui/history/CertificateDocument.h"
#include "ui/history/CertificatePdf.h"

namespace kavrim::ui {
namespace {

using test::WithoutSpace;

// Builds a moment on 14 December 2026 in the machine's local time, the same day as
// certificate.day. The expected rows hold the same clock times as text, so At(10, 5) is looked for
// as "10:05".
std::int64_t At(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute)).toSecsSinceEpoch();
}

// One attempt at a calibration point. An empty asFound or asLeft stands for a reading that was not
// taken and is expected as a dash in the table. The failure text is filled only when ok is false,
// so a successful point never carries a reason.
CertificatePoint Point(const char* name, double reference, std::optional<double> asFound,
                       std::optional<double> asLeft, std::int64_t time, bool ok = true) {
    CertificatePoint point;
    point.point = name;
    point.reference = reference;
    point.asFound = asFound;
    point.asLeft = asLeft;
    point.ok = ok;
    point.failure = ok ? "" : "нет ответа модуля";
    point.time = time;
    point.technician = "Петрова А. С.";
    return point;
}

// A detector with three calibrated channels; the second one's C2 failed once, then succeeded.
Certificate ThreeChannels() {
    Certificate certificate;
    certificate.tool = "Kavrim-TEK Setup";
    certificate.toolVersion = "1.4.2";
    certificate.detectorSerial = "KT-2041187";
    certificate.firmware = "3.12";
    // Midnight UTC, 20454 days of 86400 seconds after the epoch. The point times differ in that
    // At() takes them as local time.
    certificate.verificationDate = 1'767'225'600;  // 01.01.2026
    certificate.day = {14, 12, 2026};
    certificate.calibrationIntervalDays = 180;
    // Set by hand to agree with the two fields above: 17 days are left in December, 151 run from
    // January to the end of May, and 12 more reach 12 June, 180 in all. Change the day or the
    // interval and this date, with the texts expected in the test, has to follow.
    certificate.nextCalibrationDue = {12, 6, 2027};
    certificate.technicians = {"Петрова А. С."};
    // The channel numbers 1, 3 and 5 leave gaps on purpose of the check: the expected rows begin
    // with the channel's own number, not with its place in the list.
    CertificateChannel methane{1, "CH4", "0-100", "%НКПР", "ТК-401", "S-55120", {}, true};
    // The values cover several magnitudes, and the expected texts show their rounding: 0.02
    // becomes "0.020", 1.25 stays "1.25", 46.3 stays "46.3", and further down 100.2 becomes "100".
    methane.points = {Point("C1", 0, 1.25, 0.02, At(10, 5)),
                      Point("C2", 50, 46.3, 49.8, At(10, 9))};
    CertificateChannel carbonMonoxide{3, "CO", "0-200", "мг/м3", "ЭХ-CO", "E-7781", {}, true};
    // Both attempts at C2 stay in the list, so the table must show two rows for the same point:
    // the failed one at 10:24 with dashes and its reason, then the good one at 10:27.
    carbonMonoxide.points = {Point("C1", 0, 0.4, 0, At(10, 20)),
                             Point("C2", 100, std::nullopt, std::nullopt, At(10, 24), false),
                             Point("C2", 100, 93.7, 100.2, At(10, 27))};
    CertificateChannel oxygen{5, "O2", "0-30", "% об.", "ЭХ-O2", "", {}, true};
    oxygen.points = {Point("C2", 20.9, 20.1, 20.9, At(10, 40))};
    certificate.channels = {methane, carbonMonoxide, oxygen};
    return certificate;
}

// Creates the output folder first, since the PDF is written straight to the returned path. The
// macro has to be a string literal, because it is joined with "/" at compile time.
QString OutputFile(const QString& name) {
    QDir().mkpath(QStringLiteral(KAVRIM_TEST_OUTPUT_DIR));
    return QStringLiteral(KAVRIM_TEST_OUTPUT_DIR "/") + name;
}

TEST(CertificateDocument, ThreeChannelsHaveEveryFieldInThePdf) {
    const Certificate certificate = ThreeChannels();
    const QString pdf = OutputFile(CertificateFileName(certificate));
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("certificate-KT-2041187-20261214.pdf")));
    // Fatal on failure, as everything below reads the file back through outside tools.
    ASSERT_TRUE(WriteCertificatePdf(certificate, pdf));

    EXPECT_EQ(test::PdfPageCount(pdf), 1);
    const QString text = test::PdfText(pdf);
    // Fields are searched in drawing order and with white space removed, so a text wrapped inside
    // its cell still matches. The layout text above keeps its spaces and serves the page number
    // check further down.
    const QString drawn = WithoutSpace(test::PdfDrawnText(pdf));
    for (const char* field : {"Сертификат калибровки",
                              "Kavrim-TEK Setup, версия 1.4.2",
                              "KT-2041187",
                              "3.12",
                              "Дата поверки",
                              "01.01.2026",
                              "Дата калибровки",
                              "14.12.2026",
                              "CH4",
                              "0-100",
                              "%НКПР",
                              "ТК-401",
                              "S-55120",
                              "CO",
                              "0-200",
                              "мг/м3",
                              "ЭХ-CO",
                              "E-7781",
                              "O2",
                              "0-30",
                              "% об.",
                              "ЭХ-O2",
                              "Эталон",
                              "До калибровки",
                              "После калибровки",
                              "не выполнена: нет ответа модуля",

                              "Петрова А. С.",
                              "Дата следующей калибровки",
                              "12.06.2027",
                              "интервал 180 дн.",
                              "Подпись",
                              "Страница 1 из 1"}) {
        EXPECT_TRUE(drawn.contains(WithoutSpace(QString::fromUtf8(field)))) << field;
    }
    // The channel rows, and the point rows with reference, as-found, as-left and time.
    for (const char* row :
         {"1 C1 0.000 1.25 0.020 выполнена 10:05", "1 C2 50.0 46.3 49.8 выполнена 10:09",
          "3 C1 0.000 0.400 0.000 выполнена 10:20",
          "3 C2 100 — — не выполнена: нет ответа модуля 10:24", "3 C2 100 93.7 100 выполнена 10:27",
          "5 C2 20.9 20.1 20.9 выполнена 10:40"}) {
        // A whole row as one string proves that the values stand side by side in the right order,
        // which finding each value alone would not.
        EXPECT_TRUE(drawn.contains(WithoutSpace(QString::fromUtf8(row)))) << row;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Страница 2")));
    EXPECT_EQ(test::WordsOffThePage(pdf), QStringList{});
    // Every font embedded (the column "emb" says "yes").
    const QStringList fonts = test::PdfFonts(pdf);
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        EXPECT_TRUE(font.contains(QStringLiteral(" yes "))) << font.toStdString();
    }
    EXPECT_EQ(test::PdfPagePictures(pdf, QStringLiteral("certificate-three-channels")).size(), 1);
}

// Seven channels with the longest texts a detector and a technician plausibly have.
Certificate SevenChannels(const std::string& serial, const std::string& technician,
                          const std::string& sensorType, const std::string& failure) {
    Certificate certificate = ThreeChannels();
    certificate.detectorSerial = "SN/" + serial;
    certificate.technicians = {technician, "Петрова А. С."};
    // Channels 4 to 7 are copies of the carbon monoxide channel with its three points. Together
    // with the 2, 3 and 1 points of the first three channels that makes 18 point rows.
    certificate.channels.resize(7, certificate.channels[1]);
    for (std::size_t i = 0; i < certificate.channels.size(); ++i) {
        CertificateChannel& channel = certificate.channels[i];
        // The copies all carry number 3 and the originals 1, 3 and 5, so the channels are
        // renumbered 1 to 7.
        channel.channel = static_cast<int>(i) + 1;
        // The index adds one digit and no "Q", so each sensor serial holds exactly as many of them
        // as the detector's. The count in the test below depends on this.
        channel.sensorSerial = serial + std::to_string(i);
        channel.sensorType = sensorType;
        // The last point of each channel fails but keeps its readings. back() needs at least one
        // point per channel, which ThreeChannels() provides.
        channel.points.back().failure = failure;
        channel.points.back().ok = false;
        channel.passed = false;
    }
    return certificate;
}

// The texts as drawn, without what comes between the parts of a table row broken over two pages:
// the page's footer and the table's header row repeated on the next page (up to its last
// column, "Результат" or "Время").
QString BodyText(const QString& pdf) {
    QStringList body;
    bool inRepeatedHeader = false;
    for (const QString& line : test::PdfDrawnText(pdf).split('\n')) {
        if (line.contains(QStringLiteral("Страница"))) {
            // The footer line is dropped and starts the skipping. After the last page's footer no
            // header follows, so the skipping simply lasts to the end.
            inRepeatedHeader = true;
        } else if (inRepeatedHeader) {
            // The line that ends the header is itself dropped; body text resumes with the next
            // one. A new last column in a table must be added here, or the rows after a page break
            // are swallowed.
            inRepeatedHeader = !line.endsWith(QStringLiteral("Результат")) &&
                               !line.endsWith(QStringLiteral("Время"));
        } else {
            body << line;
        }
    }
    // Lines are joined with nothing between them, so a word cut in the middle by a cell's edge
    // becomes whole again.
    return WithoutSpace(body.join(QString()));
}

// Texts longer than their cells break inside them and are drawn whole, within the page; a
// table row that does not fit on a page goes on on the next.
TEST(CertificateDocument, LongTextsAreDrawnWholeOnThePage) {
    // Used as the technician in both cases and as the failure text in the second, so there it also
    // has to wrap in the narrower cells of every channel's failed row.
    const std::string longName =
        "Константинопольская-Старорусская Александра Вениаминовна, инженер-метролог "
        "отдела технического обслуживания газоаналитического оборудования";
    struct Case {
        const char* name;
        std::string serial;
        std::string sensorType;
        std::string failure;
        int maxPages;
    };
    for (const Case& c :
         {Case{"certificate-seven-channels", "2024-QQQQQQQQ-0000451", "Термокаталитический ТК-401М",
               "ошибка модуля: выход за пределы диапазона калибровки", 2},
          Case{"certificate-long-texts", std::string(120, 'Q'),
               "Термокаталитический сенсор повышенной стабильности", longName, 5}}) {
        const Certificate certificate = SevenChannels(c.serial, longName, c.sensorType, c.failure);
        const QString pdf = OutputFile(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(WriteCertificatePdf(certificate, pdf));

        const int pages = test::PdfPageCount(pdf);
        EXPECT_GE(pages, 1) << c.name;
        EXPECT_LE(pages, c.maxPages) << c.name;
        const QString body = BodyText(pdf);
        EXPECT_TRUE(body.contains(WithoutSpace(QString::fromStdString(certificate.detectorSerial))))
            << c.name;
        EXPECT_TRUE(body.contains(WithoutSpace(QString::fromStdString(longName)))) << c.name;
        // Every character of the serials drawn: the detector's and the seven sensors', which
        // alone hold a "Q".
        const auto serialQs = std::count(c.serial.begin(), c.serial.end(), 'Q');
        // One detector serial and seven sensor serials give eight copies: 8 × 8 = 64 in the first
        // case and 8 × 120 = 960 in the second. A lost or clipped character lowers the count, and
        // a serial drawn twice raises it.
        EXPECT_EQ(body.count(QLatin1Char('Q')), 8 * serialQs) << c.name;
        // One arg() call fills both places marked %1, so a file of two pages is searched for
        // "Страница2из2", the footer of its last page.
        EXPECT_TRUE(
            WithoutSpace(test::PdfText(pdf)).contains(QStringLiteral("Страница%1из%1").arg(pages)))
            << c.name;
        EXPECT_EQ(test::WordsOffThePage(pdf), QStringList{}) << c.name;
        EXPECT_EQ(test::PdfPagePictures(pdf, QString::fromUtf8(c.name)).size(), pages) << c.name;
    }
}

// Letters, digits, "-" and "_" of these serials stay, and each other character becomes one
// underscore. "../../" gives six of them, and "Ж 12" gives two, one for the letter and one for the
// space, although the letter takes two bytes in UTF-8.
TEST(CertificateDocument, FileNameKeepsOnlyWhatAFileNameHolds) {
    Certificate certificate = ThreeChannels();
    // Day and month have one digit here, so the name shows that they are padded: 20270305.
    certificate.day = {5, 3, 2027};
    for (const auto& [serial, name] : std::vector<std::pair<std::string, QString>>{
             {"A-17_x", "certificate-A-17_x-20270305.pdf"},
             {"../../etc/passwd", "certificate-______etc_passwd-20270305.pdf"},
             {"Ж 12", "certificate-__12-20270305.pdf"}}) {
        certificate.detectorSerial = serial;
        EXPECT_EQ(CertificateFileName(certificate), name) << serial;
    }
}

TEST(CertificateDocument, AFileThatCannotBeWrittenIsReported) {
    // The parent folder does not exist, so the file cannot be opened and the result must be false.
    EXPECT_FALSE(WriteCertificatePdf(ThreeChannels(), QStringLiteral("/nonexistent/c.pdf")));
}

}  // namespace
}  // namespace kavrim::ui
