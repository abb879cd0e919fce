#include "core/sensors/SensorType.h"

#include <array>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

struct SensorTypeName {
    std::string_view text;
    SensorType type;
};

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

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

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
