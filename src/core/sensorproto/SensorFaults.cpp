// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorFaults.h"

#include <array>

namespace kavrim {
namespace {

struct FaultText {
    int bit;
    int number;
    std::string_view message;
};

constexpr FaultText kUnknownFault{-1, 142, "Неизвестная ошибка"};

// Bits 7, 9, 10 and 11 have no entry. The number cannot be computed from the bit: bit 8 has 139
// but bit 12 has 138.
constexpr std::array<FaultText, 11> kFaultTexts = {{
    {0, 131, "Нагреватель отключен"},
    {1, 132, "Слишком низкое сопротивление нагревателя измерительного канала (замыкание)"},
    {2, 133, "Слишком высокое сопротивление нагревателя измерительного канала (обрыв)"},
    {3, 134, "Слишком низкое сопротивление нагревателя сравнительного канала (замыкание)"},
    {4, 135, "Слишком высокое сопротивление нагревателя сравнительного канала (обрыв)"},
    {5, 136, "Слишком низкое сопротивление полупроводникового слоя (замыкание)"},
    // The modules' own text has two spaces before the bracket.
    {6, 137, "Слишком высокое сопротивление полупроводникового слоя  (обрыв)"},
    {8, 139,
     "За время таймаута не удалось достигнуть стабилизации температуры с заданной точностью"},
    {12, 138, "При вычислении концентрации возникла ошибка деления на ноль"},
    {13, 140, "При вычислении величины тока драйвера 4-20мА возникла ошибка деления на ноль"},
    {14, 141, "При считывании данных с датчика температуры и влажности HTS221 произошла ошибка"},
}};

const FaultText& TextOf(int bit) {
    for (const FaultText& text : kFaultTexts) {
        if (text.bit == bit) {
            return text;
        }
    }
    return kUnknownFault;
}

}  // namespace

std::uint32_t ParseFaultFlags(std::string_view text) {
    std::uint32_t flags = 0;
    // The cap keeps the shift below within the 32 bits of flags.
    const std::size_t bits = text.size() < kSensorFaultBits ? text.size() : kSensorFaultBits;
    for (std::size_t bit = 0; bit < bits; ++bit) {
        // Reads from the end of the text: "0101" sets bits 0 and 2, giving 5, and FaultMessages
        // then returns the texts numbered 131 and 133.
        if (text[text.size() - 1 - bit] == '1') {
            flags |= 1u << bit;
        }
    }
    return flags;
}

int FaultMessageNumber(int bit) {
    return TextOf(bit).number;
}

std::string_view FaultMessage(int bit) {
    return TextOf(bit).message;
}

std::vector<std::string_view> FaultMessages(std::uint32_t mask) {
    std::vector<std::string_view> messages;
    for (int bit = 0; bit < kSensorFaultBits; ++bit) {
        if ((mask >> bit & 1u) != 0) {
            messages.push_back(FaultMessage(bit));
        }
    }
    return messages;
}

}  // namespace kavrim
