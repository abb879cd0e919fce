// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CertificateJson.h"

#include "core/history/HistoryDates.h"

namespace kavrim::cli {
namespace {

// Turns a certificate into a JSON tree from the outside in: CertificateJson writes the
// certificate's own fields and calls ChannelJson for each channel, which calls PointJson for each
// point. A missing number or verification date is written as null and its key is kept, so a reader
// finds the same keys in each object. Channels and points keep the order they have in the
// certificate.
Json OptionalNumber(const std::optional<double>& value) {
    return value ? NumberJson(*value) : Json(nullptr);
}

Json PointJson(const CertificatePoint& point) {
    Json json;
    json["point"] = point.point;
    json[json_key::kValue] = NumberJson(point.reference);
    json["as_found"] = OptionalNumber(point.asFound);
    json["as_left"] = OptionalNumber(point.asLeft);
    // The verdict of a point is a text, while that of a channel or the certificate is a boolean
    // under "passed"; a reader has to treat the two levels differently.
    json["result"] = point.ok ? "ok" : "failed";
    json["failure"] = point.failure;
    json[json_key::kTime] = TimeJson(static_cast<std::time_t>(point.time));
    json["technician"] = point.technician;
    return json;
}

Json ChannelJson(const CertificateChannel& channel) {
    Json json;
    json[json_key::kChannel] = channel.channel;
    json[json_key::kSubstance] = channel.substance;
    json["range"] = channel.range;
    json[json_key::kUnit] = channel.units;
    json["sensor_type"] = channel.sensorType;
    json["sensor_serial"] = channel.sensorSerial;
    json["passed"] = channel.passed;
    // Made as an array up front, so that a channel without points still gives an empty list.
    Json points = Json::array();
    for (const CertificatePoint& point : channel.points) {
        points.push_back(PointJson(point));
    }
    json["points"] = std::move(points);
    return json;
}

}  // namespace

Json CertificateJson(const Certificate& certificate) {
    Json json;
    json["tool"] = certificate.tool;
    json["tool_version"] = certificate.toolVersion;
    json["detector_serial"] = certificate.detectorSerial;
    json["firmware"] = certificate.firmware;
    // The detector keeps the start of the date counted as if in UTC; the day it names is the
    // one the device page shows, in local time.
    json["verification_date"] =
        certificate.verificationDate
            ? Json(IsoDateText(LocalDayOf(static_cast<HistoryTime>(*certificate.verificationDate))))
            : Json(nullptr);
    json["date"] = IsoDateText(certificate.day);
    // The overall verdict is asked of the certificate, so the rule behind it is not repeated here.
    json["passed"] = certificate.Passed();
    json["technicians"] = certificate.technicians;
    json["calibration_interval_days"] = certificate.calibrationIntervalDays;
    json["next_calibration_due"] = IsoDateText(certificate.nextCalibrationDue);
    Json channels = Json::array();
    for (const CertificateChannel& channel : certificate.channels) {
        channels.push_back(ChannelJson(channel));
    }
    json["channels"] = std::move(channels);
    return json;
}

}  // namespace kavrim::cli
