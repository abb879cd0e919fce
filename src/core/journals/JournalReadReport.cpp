// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/JournalReadReport.h"

#include <array>
#include <cstdio>

#include "core/journals/MessagePattern.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim {
namespace {

using namespace detector;

// The steps of the detector's register map that a read can fail in: a request whose first
// register lies in [first, first + count) with this function.
struct RegisterStep {
    // Compared together with the address, so a read and a write of the same register can be
    // different steps.
    std::uint8_t function;
    std::uint16_t first;
    std::uint32_t count;
    const char* name;
};

// Searched from the top, and the first match names the step. An entry with count 1 matches only a
// request that starts exactly at its register; a larger count accepts a start anywhere in the
// span.
constexpr std::array<RegisterStep, 14> kRegisterSteps = {{
    {modbus::kWriteMultipleRegisters, kJournalPageSelect, 1, "выбор страницы журнала"},
    {modbus::kReadInputRegisters, kJournalIndexes, 1, "чтение индексов журналов"},
    {modbus::kReadInputRegisters, kEventRecordBase, kEventPageRecords,
     "чтение записей журнала событий"},
    {modbus::kReadInputRegisters, kMeRecordBase, kMePageRecords,
     "чтение записей журнала измерений"},
    {modbus::kReadInputRegisters, kClock, 1, "чтение часов прибора"},
    {modbus::kReadInputRegisters, kChannelRecordBase, kChannelSlots, "чтение настроек каналов"},
    {modbus::kReadInputRegisters, kChannelStatus, 1, "чтение состояния каналов"},
    {modbus::kReadInputRegisters, kChannelValues, 1, "чтение показаний каналов"},
    {modbus::kReadInputRegisters, kEnvironment, 1, "чтение параметров окружающей среды"},
    {modbus::kReadInputRegisters, kPosition, 1, "чтение координат"},
    {modbus::kReadInputRegisters, kCommonBlock, 1, "чтение общих параметров"},
    {modbus::kReadInputRegisters, kCommunicationBlock, 1, "чтение параметров связи"},
    {modbus::kReadInputRegisters, kLoRaWanBlock, 1, "чтение параметров LoRaWAN"},
    {modbus::kWriteMultipleRegisters, kCommand, 1, "команда прибору"},
}};

// A text command is named by the command itself, a register request by the table, and one that no
// entry covers by its address.
std::string StepText(const ExchangeRecord& exchange) {
    if (exchange.kind == ExchangeRecord::Kind::kText) {
        return exchange.command == "@IRID" ? "опознание прибора"
                                           : FillPattern("команда {}", {exchange.command});
    }
    for (const RegisterStep& step : kRegisterSteps) {
        // With first 0x0100 and count 4, addresses 0x0100 to 0x0103 match (offsets 0 to 3), while
        // 0x0104 has offset 4 and goes on to the next entry.
        if (step.function == exchange.function && exchange.address >= step.first &&
            static_cast<std::uint32_t>(exchange.address - step.first) < step.count) {
            return step.name;
        }
    }
    char address[16];
    // Padded to four digits, so address 26 reads "0x001A"; that takes seven bytes with the
    // terminator.
    std::snprintf(address, sizeof address, "0x%04X", exchange.address);
    return FillPattern("обмен с регистром {}", {address});
}

std::string ReasonText(std::uint8_t result) {
    switch (result) {
        // The exchange passed in is already taken as failed, so a success code here is worded as a
        // wrong answer rather than as a success.
        case modbus::kResultSuccess:
            return "неверный ответ прибора";
        case modbus::kResultNoLink:
            return "канал связи не открыт";
        case modbus::kResultIoFailure:
            return "ошибка ввода-вывода порта";
        case modbus::kResultNoAnswer:
            return "прибор не отвечает";
        // A code without a case of its own is shown as the number of an exception. std::to_string
        // prints the byte as a number, so 2 gives "2" and not a control character.
        default:
            return FillPattern("прибор ответил исключением {}", {std::to_string(result)});
    }
}

std::string Counted(std::uint32_t read, std::uint32_t total) {
    return FillPattern("прочитано записей: {} из {}",
                       {std::to_string(read), std::to_string(total)});
}

}  // namespace

std::string ExchangeFailureText(const ExchangeRecord& failure) {
    // With no exchange recorded there is neither a step nor a reason to name, so the other fields
    // are not looked at.
    if (failure.kind == ExchangeRecord::Kind::kNone) {
        return "ошибка обмена";
    }
    return StepText(failure) + ": " + ReasonText(failure.result);
}

std::string JournalReadReport(const JournalProgress& progress, const ExchangeRecord& failure) {
    const std::uint32_t read = progress.recordsRead;
    const std::uint32_t total = progress.recordsToRead;
    switch (progress.status) {
        case kJournalReading:
            // While the total is still zero the counts are left out, which avoids a line saying "0
            // из 0".
            return total == 0 ? "Чтение журнала..." : "Чтение журнала, " + Counted(read, total);
        case kJournalReadFinished:
            // A read cut short also has the finished status and is told apart only by its counts:
            // 120 of 500 is reported as interrupted. Equal counts, 0 of 0 included, are reported
            // as a journal read whole.
            if (read < total) {
                return "Чтение прервано, " + Counted(read, total);
            }
            return FillPattern("Журнал прочитан, записей: {}", {std::to_string(read)});
        case kJournalReadFailed: {
            std::string text = "Чтение не удалось: " + ExchangeFailureText(failure);
            // A read that failed before the total was set reports just the step and the reason.
            if (total > 0) {
                text += "; " + Counted(read, total);
            }
            return text;
        }
        // Any other status gives an empty line.
        default:
            return {};
    }
}

}  // namespace kavrim
