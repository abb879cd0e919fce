// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/LinkFailureText.h"

#include <array>

#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim {
namespace {

// Turns the result of an exchange into a Russian sentence for the user. Success and the link
// failures are settled first, and what is left is treated as an exception code, worded from a
// table with its number appended. A refused unlock is tested before the table, where the same code
// would read as an ordinary bad data value.
constexpr std::uint8_t kIllegalDataValue = 3;

struct ExceptionMeaning {
    std::uint8_t code;
    const char* meaning;
};

constexpr std::array<ExceptionMeaning, 9> kMeanings = {{
    {1, "недопустимая функция"},
    {2, "недопустимый адрес данных"},
    {3, "недопустимое значение данных"},
    {4, "отказ прибора"},
    {5, "прибор занят"},
    {6, "прибор занят"},
    {8, "ошибка памяти"},
    {10, "шлюз недоступен"},
    {11, "шлюз: нет ответа"},
}};

// The kind is tested too, since function and address have a meaning only for a register exchange.
bool IsUnlock(const ExchangeRecord& exchange) {
    return exchange.kind == ExchangeRecord::Kind::kRegisters &&
           exchange.function == modbus::kWriteMultipleRegisters &&
           exchange.address == detector::kAccess;
}

}  // namespace

std::string LinkFailureText(const ExchangeRecord& exchange) {
    const std::uint8_t result = exchange.result;
    switch (result) {
        case modbus::kResultSuccess:
            return "Ошибка обмена! Неверный ответ прибора.";
        case modbus::kResultNoLink:
        case modbus::kResultIoFailure:
        case modbus::kResultNoAnswer:
            return "Ошибка обмена! Прибор не подключен или не отвечает.";
        default:
            break;
    }
    const std::string code = " (исключение " + std::to_string(result) + ")";
    if (IsUnlock(exchange) && result == kIllegalDataValue) {
        return "Прибор отказал: неверный пароль прибора" + code;
    }
    for (const ExceptionMeaning& entry : kMeanings) {
        if (entry.code == result) {
            return std::string("Прибор отказал: ") + entry.meaning + code;
        }
    }
    // A code the table lacks, such as 7, is still reported by its number.
    return "Прибор отказал" + code;
}

}  // namespace kavrim
