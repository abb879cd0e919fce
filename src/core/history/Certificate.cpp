// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/Certificate.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "core/history/ServiceHistory.h"

namespace kavrim {
namespace {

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

// The history keeps a channel's range as "LOWER-UPPER UNIT" ("0.0-100.0 %НКПР"): the limits
// have no space in them, the unit's text may ("% об.").
std::pair<std::string, std::string> RangeAndUnits(const std::string& range) {
    const std::size_t space = range.find(' ');
    if (space == std::string::npos) {
        return {range, {}};
    }
    return {range.substr(0, space), range.substr(space + 1)};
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
            std::tie(channel.range, channel.units) = RangeAndUnits(sensor->range);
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
