// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensors/SensorType.h"

#include <array>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

struct SensorTypeName {
    std::string_view text;
    SensorType type;
};

// Elchem has two rows, and the first one supplies its text, so "Elchem" must stay above "ElchLP".
// Whole texts are compared, so "Semi" cannot catch "SemiCycl".
constexpr std::array<SensorTypeName, 13> kSensorTypeNames{{
    {"OptoDyn", SensorType::OptoDyn},
    {"OptoMIP", SensorType::OptoMIP},
    {"Elchem", SensorType::Elchem},
    {"ElchLP", SensorType::Elchem},
    {"Oksik", SensorType::Oksik},
    {"SemiCycl", SensorType::SemiCycl},
    {"Semi", SensorType::Semi},
    {"TcatBrdg", SensorType::TcatBrdg},
    {"TcatPWR", SensorType::TcatPWR},
    {"CondTerm", SensorType::CondTerm},
    {"CondConv", SensorType::CondConv},
    {"PID", SensorType::PID},
    {"MIPEX", SensorType::MIPEX},
}};

}  // namespace

std::string_view SensorTypeText(SensorType type) {
    for (const SensorTypeName& name : kSensorTypeNames) {
        if (name.type == type) {
            return name.text;
        }
    }
    // Other has no row, so it ends here with an empty text.
    return {};
}

SensorType SensorTypeFromText(std::string_view typeText) {
    const std::string_view trimmed = TrimSpace(typeText);
    for (const SensorTypeName& name : kSensorTypeNames) {
        if (EqualIgnoringAsciiCase(trimmed, name.text)) {
            return name.type;
        }
    }
    return SensorType::Other;
}

}  // namespace kavrim
