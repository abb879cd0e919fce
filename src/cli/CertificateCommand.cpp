// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CertificateCommand.h"

#include <ostream>

#include "cli/CertificateJson.h"
#include "cli/CliHistory.h"
#include "cli/ExitCode.h"
#include "core/base/NumberText.h"
#include "core/base/Version.h"
#include "core/history/HistoryDates.h"
#include "core/history/ServiceHistory.h"

namespace kavrim::cli {
namespace {

// Prints one detector's calibration certificate for a day, built from the service history.
// RunHistoryCertificate checks the date, opens the history, has CertificateFromHistory assemble
// the content and then adds the tool name and version, which has to happen before output because
// both the text and the JSON form print them. PrintCertificateText walks the channels and their
// points in order, and ValueText shows a missing reading as a dash so that it cannot be taken for
// a zero. A malformed date ends as a usage error, while a history that does not open or gives no
// certificate ends as an exchange failure.
std::string ValueText(const std::optional<double>& value) {
    return value ? FormatFixed(*value, 3) : std::string("-");
}

}  // namespace

void PrintCertificateText(std::ostream& out, const Certificate& certificate) {
    out << "tool: " << certificate.tool << ' ' << certificate.toolVersion << '\n'
        << "detector: " << certificate.detectorSerial << '\n'
        << "firmware: " << certificate.firmware << '\n'
        << "verification date: "
        << (certificate.verificationDate
                ? IsoDateText(LocalDayOf(static_cast<HistoryTime>(*certificate.verificationDate)))
                : std::string("-"))
        << '\n'
        << "date: " << IsoDateText(certificate.day) << '\n';
    for (const CertificateChannel& channel : certificate.channels) {
        out << "channel " << channel.channel << ": " << channel.substance << ' ' << channel.range
            << ' ' << channel.units << ", sensor " << channel.sensorType << ' '
            << channel.sensorSerial << ": " << (channel.passed ? "passed" : "failed") << '\n';
        for (const CertificatePoint& point : channel.points) {
            out << "  " << point.point << " value " << FormatFixed(point.reference, 3)
                << " as found " << ValueText(point.asFound) << " as left "
                << ValueText(point.asLeft) << ' ' << (point.ok ? "ok" : "failed");
            if (!point.failure.empty()) {
                out << " (" << point.failure << ')';
            }
            out << ' ' << IsoTime(static_cast<std::time_t>(point.time)) << ' ' << point.technician
                << '\n';
        }
    }
    out << "technicians:";
    for (const std::string& name : certificate.technicians) {
        // Compares addresses, not texts, to find the last name, so a name equal to the last one
        // still gets its comma. This works only while the loop takes its elements by reference.
        out << ' ' << name << (&name == &certificate.technicians.back() ? "" : ",");
    }
    out << '\n'
        << "next calibration due: " << IsoDateText(certificate.nextCalibrationDue) << " ("
        << certificate.calibrationIntervalDays << " days)\n";
}

int RunHistoryCertificate(CommandContext& context, const CommandArgs& args) {
    // at(0) throws without a positional argument, so the caller must have parsed the arguments
    // against a table entry that requires the serial.
    const std::string& serial = args.Positional().at(0);
    // Stays empty without --date and is passed on that way. A date that is given but does not
    // parse stops the command before the history is opened.
    std::optional<CalendarDate> day;
    if (const auto date = args.Value("--date")) {
        day = ParseIsoDate(*date);
        if (!day) {
            PrintError(context.err, "--date takes a date as YYYY-MM-DD: '" + *date + "'");
            return kExitUsage;
        }
    }
    // --history FILE, else the settings file's, else the default place; only read, never made.
    const CliHistory& where = *context.history;
    std::string error;
    const std::unique_ptr<ServiceHistory> history =
        ServiceHistory::Open(where.File(), error, false);
    if (!history) {
        PrintError(context.err, error);
        return kExitExchangeFailed;
    }
    std::optional<Certificate> certificate = CertificateFromHistory(
        *history, serial, day, where.Settings().calibrationIntervalDays, error);
    if (!certificate) {
        PrintError(context.err, error);
        return kExitExchangeFailed;
    }
    certificate->tool = "Kavrim-TEK Setup";
    certificate->toolVersion = std::string(ProductVersionText());
    if (args.Has("--json")) {
        PrintJson(context.out, CertificateJson(*certificate));
    } else {
        PrintCertificateText(context.out, *certificate);
    }
    return kExitOk;
}

}  // namespace kavrim::cli
