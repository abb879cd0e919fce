// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/IntlogFile.h"

#include <algorithm>
#include <array>

#include "core/base/AtomicFile.h"
#include "core/base/Cp1251.h"
#include "core/base/NumberText.h"

namespace kavrim {
namespace {

// Names the logged quantities and writes a sensor's internal log as text. IntlogFileLines gathers
// the PID line, the line of names and one line per record, using IntlogParameterName to turn
// parameter codes into names; WriteIntlogFile adds the line ends and hands over the result in a
// single write. The position of a name in these arrays is its parameter code, so the order must
// not change.
constexpr std::array<std::string_view, 7> kSemiconductorNames = {
    "нет", "V на пп слое", "V на шунте", "V на нагревателе", "ШИМ", "R датчика", "R нагревателя"};
// Code 1 is not offered for the power-mode sensor.
constexpr std::array<std::string_view, 7> kPowerModeNames = {
    "нет", "", "АЦП на ключе", "АЦП на усил.", "ШИМ", "R нагревателя", "T нагревателя"};

std::string WithCommas(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Texts joined by ";", the empty ones left out without a separator.
template <typename Texts>
std::string JoinNonEmpty(const Texts& texts) {
    std::string line;
    for (const auto& text : texts) {
        if (!std::string_view(text).empty()) {
            // The separator depends on whether the line already has text, so "1", "" and "3" give
            // "1;3", and a leading empty text leaves no stray ";".
            line += line.empty() ? std::string(text) : ";" + std::string(text);
        }
    }
    return line;
}

}  // namespace

std::optional<std::string_view> IntlogParameterName(SensorType type, std::int64_t code) {
    // Any other sensor type leaves the pointer null, which the check below turns into no name.
    const std::array<std::string_view, 7>* names = type == SensorType::Semi ? &kSemiconductorNames
                                                   : type == SensorType::TcatPWR ? &kPowerModeNames
                                                                                 : nullptr;
    if (names == nullptr || code < 0 || code >= static_cast<std::int64_t>(names->size())) {
        return std::nullopt;
    }
    const std::string_view name = (*names)[static_cast<std::size_t>(code)];
    // An empty entry only holds the place of an unused code, so that the later names keep their
    // index.
    return name.empty() ? std::nullopt : std::optional<std::string_view>(name);
}

std::vector<std::string> IntlogFileLines(const SensorIntlog& log, const SensorState& sensor) {
    std::vector<std::string> lines;
    if (sensor.pid.valid) {
        const auto& pid = sensor.pid.texts;
        lines.push_back(WithCommas("PID P:" + pid[0] + " I:" + pid[1] + " D:" + pid[2]));
    }
    if (sensor.intlogParameters.valid) {
        std::vector<std::string_view> names;
        // Only the first three texts are quantity codes; BuildIntlogGraph reads the fourth as the
        // period.
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<std::string_view> name = IntlogParameterName(
                sensor.Type(), LeadingInteger(sensor.intlogParameters.texts[i]));
            if (name) {
                names.push_back(*name);
            }
        }
        if (const std::string line = JoinNonEmpty(names); !line.empty()) {
            // The names are UTF-8 literals and need converting; the PID and record texts are
            // already in the file's encoding and must not be converted again.
            lines.push_back(Utf8ToCp1251(line));
        }
    }
    for (const SensorIntlogRecord& record : log) {
        if (const std::string line = JoinNonEmpty(record.texts); !line.empty()) {
            lines.push_back(WithCommas(line));
        }
    }
    return lines;
}

bool WriteIntlogFile(const std::string& path, const SensorIntlog& log, const SensorState& sensor) {
    std::string bytes;
    // The whole content is built in memory first, because the atomic write takes it in one piece.
    for (const std::string& line : IntlogFileLines(log, sensor)) {
        bytes += line + "\r\n";
    }
    return WriteFileAtomically(path, bytes);
}

}  // namespace kavrim
