#include "core/history/Certificate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "core/base/NumberText.h"
#include "core/history/ServiceHistory.h"

namespace kavrim {
namespace {

std::chrono::year_month_day Ymd(const CalendarDate& day) {
    return std::chrono::year_month_day(std::chrono::year(day.year),
                                       std::chrono::month(static_cast<unsigned>(day.month)),
                                       std::chrono::day(static_cast<unsigned>(day.day)));
}

CalendarDate FromYmd(const std::chrono::year_month_day& ymd) {
    return {static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

// The moment of local midnight that starts `day`.
HistoryTime LocalMidnight(const CalendarDate& day) {
    std::tm local{};
    local.tm_year = day.year - 1900;
    local.tm_mon = day.month - 1;
    local.tm_mday = day.day;
    local.tm_isdst = -1;  // whatever the zone says for that day
    return static_cast<HistoryTime>(std::mktime(&local));
}

// The sensor the history knew in the channel at the time of the calibration: the one with the
// calibration's serial when it has one, otherwise the one last seen in the channel.
const HistorySensor* SensorOf(const std::vector<HistorySensor>& sensors,
                              const CalibrationRecord& calibration) {
    const HistorySensor* found = nullptr;
    for (const HistorySensor& sensor : sensors) {
        if (sensor.channel != calibration.channel) {
            continue;
        }
        if (!calibration.sensorSerial.empty() && sensor.sensorSerial == calibration.sensorSerial) {
            return &sensor;
        }
        if (found == nullptr || sensor.lastSeen > found->lastSeen) {
            found = &sensor;
        }
    }
    return found;
}

CertificatePoint PointOf(const CalibrationRecord& calibration) {
    CertificatePoint point;
    point.point = calibration.point;
    point.reference = calibration.value;
    if (calibration.asFound) {
        point.asFound = calibration.asFound->concentration;
    }
    if (calibration.asLeft) {
        point.asLeft = calibration.asLeft->concentration;
    }
    point.ok = calibration.ok;
    point.failure = calibration.failure;
    point.time = calibration.time;
    point.technician = calibration.technician;
    return point;
}

// Passed when the last command of every point answered ok.
bool ChannelPassed(const std::vector<CertificatePoint>& points) {
    std::map<std::string, bool> last;
    for (const CertificatePoint& point : points) {
        last[point.point] = point.ok;
    }
    return !last.empty() &&
           std::all_of(last.begin(), last.end(), [](const auto& entry) { return entry.second; });
}

}  // namespace

bool Certificate::Passed() const {
    return !channels.empty() && std::all_of(channels.begin(), channels.end(),
                                            [](const CertificateChannel& c) { return c.passed; });
}

CalendarDate LocalDayOf(HistoryTime time) {
    const std::time_t moment = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return {};
    }
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

std::pair<HistoryTime, HistoryTime> LocalDayRange(const CalendarDate& day) {
    return {LocalMidnight(day), LocalMidnight(AddDays(day, 1))};
}

CalendarDate AddDays(const CalendarDate& day, int days) {
    return FromYmd(
        std::chrono::year_month_day(std::chrono::sys_days(Ymd(day)) + std::chrono::days(days)));
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = ParseInteger(text.substr(0, 4));
    const auto month = ParseInteger(text.substr(5, 2));
    const auto day = ParseInteger(text.substr(8, 2));
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31) {
        return std::nullopt;
    }
    const CalendarDate date{static_cast<int>(*day), static_cast<int>(*month),
                            static_cast<int>(*year)};
    if (!Ymd(date).ok()) {
        return std::nullopt;
    }
    return date;
}

std::string IsoDateText(const CalendarDate& day) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

Certificate MakeCertificate(const HistoryDetector& detector,
                            const std::vector<HistorySensor>& sensors,
                            std::vector<CalibrationRecord> calibrations, const CalendarDate& day,
                            int calibrationIntervalDays) {
    Certificate certificate;
    certificate.detectorSerial = detector.serial;
    certificate.firmware = detector.firmware;
    certificate.verificationDate = detector.verificationDate;
    certificate.day = day;
    certificate.calibrationIntervalDays = calibrationIntervalDays;
    certificate.nextCalibrationDue = AddDays(day, calibrationIntervalDays);

    std::stable_sort(calibrations.begin(), calibrations.end(),
                     [](const CalibrationRecord& a, const CalibrationRecord& b) {
                         return a.time != b.time ? a.time < b.time : a.id < b.id;
                     });
    std::map<int, CertificateChannel> channels;
    std::set<std::string> named;
    for (const CalibrationRecord& calibration : calibrations) {
        auto [entry, added] = channels.try_emplace(calibration.channel);
        CertificateChannel& channel = entry->second;
        if (added) {
            channel.channel = calibration.channel;
        }
        // The sensor of the channel's latest command: a module changed during the day is the
        // one the detector was left with.
        channel.sensorType = calibration.sensorType;
        channel.sensorSerial = calibration.sensorSerial;
        if (const HistorySensor* sensor = SensorOf(sensors, calibration)) {
            channel.substance = sensor->substance;
            channel.range = sensor->range;
            if (channel.sensorType.empty()) {
                channel.sensorType = sensor->sensorType;
            }
        }
        channel.points.push_back(PointOf(calibration));
        if (!calibration.technician.empty() && named.insert(calibration.technician).second) {
            certificate.technicians.push_back(calibration.technician);
        }
    }
    for (auto& [number, channel] : channels) {
        channel.passed = ChannelPassed(channel.points);
        certificate.channels.push_back(std::move(channel));
    }
    return certificate;
}

std::optional<Certificate> CertificateFromHistory(ServiceHistory& history,
                                                  const std::string& serial,
                                                  const std::optional<CalendarDate>& day,
                                                  int calibrationIntervalDays, std::string& error) {
    const std::optional<HistoryDetector> detector = history.FindDetector(serial);
    if (!detector) {
        error = "the history holds no detector " + serial;
        return std::nullopt;
    }
    CalendarDate chosen;
    if (day) {
        chosen = *day;
    } else {
        CalibrationQuery latest;
        latest.detectorSerial = serial;
        const std::vector<CalibrationRecord> all = history.Calibrations(latest);
        if (all.empty()) {
            error = "the history holds no calibration of detector " + serial;
            return std::nullopt;
        }
        chosen = LocalDayOf(all.front().time);  // newest first
    }
    CalibrationQuery query;
    query.detectorSerial = serial;
    std::tie(query.from, query.to) = LocalDayRange(chosen);
    std::vector<CalibrationRecord> calibrations = history.Calibrations(query);
    if (calibrations.empty()) {
        error =
            "the history holds no calibration of detector " + serial + " on " + IsoDateText(chosen);
        return std::nullopt;
    }
    return MakeCertificate(*detector, history.Sensors(serial), std::move(calibrations), chosen,
                           calibrationIntervalDays);
}

}  // namespace kavrim
