// SPDX-License-Identifier: GPL-3.0-or-later
// The line under a journal list: how far the last read came, or where and why it failed.
#include <gtest/gtest.h>

#include "../CaseName.h"
#include "core/journals/JournalReadReport.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim {
namespace {

using test::CaseName;
using test::PrintTo;

// These tests check the status line shown for a journal read, built from its progress and from the
// exchange that failed. Two small helpers make the failed exchange, one for register requests and
// one for text commands. The table covers reads not begun, running, finished, cut short and
// failed, and a last test checks the text for a failed exchange on its own.
ExchangeRecord Registers(std::uint8_t function, std::uint16_t address, std::uint8_t result) {
    ExchangeRecord exchange;
    exchange.kind = ExchangeRecord::Kind::kRegisters;
    exchange.function = function;
    exchange.address = address;
    exchange.result = result;
    return exchange;
}

// Leaves function and address at their defaults; for this kind the command names the step that
// failed.
ExchangeRecord Text(const char* command, std::uint8_t result) {
    ExchangeRecord exchange;
    exchange.kind = ExchangeRecord::Kind::kText;
    exchange.command = command;
    exchange.result = result;
    return exchange;
}

struct ReportCase {
    // Becomes part of the name of the test, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // Records read so far, records in the journal, and the state of the read.
    JournalProgress progress;
    // Left empty unless the read failed. A failed read with an empty exchange, as in NoExchange,
    // gives the general "exchange error" text.
    ExchangeRecord failure;
    const char* text;
};

class ReadReport : public ::testing::TestWithParam<ReportCase> {};

// A finished read counts as whole only when both numbers agree: 300 of 300 is complete, 45 of 300
// is reported as cut short. After a failure the count is added once the size is known, so 0 of 300
// is shown but 0 of 0 is not. Record addresses are matched as a range, since the event base plus
// 30 still names the event records. A failure with result 0 means that the device answered but the
// answer made no sense, while small codes such as 4 are shown as exceptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadReport,
    ::testing::Values(
        ReportCase{"NotRead", {0, 0, kJournalNotRead}, {}, ""},
        ReportCase{"Starting", {0, 0, kJournalReading}, {}, "Чтение журнала..."},
        ReportCase{"Reading",
                   {45, 300, kJournalReading},
                   {},
                   "Чтение журнала, прочитано записей: 45 из 300"},
        ReportCase{"Whole", {300, 300, kJournalReadFinished}, {}, "Журнал прочитан, записей: 300"},
        ReportCase{"Empty", {0, 0, kJournalReadFinished}, {}, "Журнал прочитан, записей: 0"},
        ReportCase{"CutShort",
                   {45, 300, kJournalReadFinished},
                   {},
                   "Чтение прервано, прочитано записей: 45 из 300"},
        // A chunk of records answered with an exception half-way.
        ReportCase{"RecordsRefused",
                   {45, 300, kJournalReadFailed},
                   Registers(modbus::kReadInputRegisters, detector::kEventRecordBase + 30, 4),
                   "Чтение не удалось: чтение записей журнала событий: прибор ответил "
                   "исключением 4; прочитано записей: 45 из 300"},
        ReportCase{"MeRecordsSilent",
                   {15, 400, kJournalReadFailed},
                   Registers(modbus::kReadInputRegisters, detector::kMeRecordBase,
                             modbus::kResultNoAnswer),
                   "Чтение не удалось: чтение записей журнала измерений: прибор не отвечает; "
                   "прочитано записей: 15 из 400"},
        // Before the size was known: no count.
        ReportCase{"IdentificationSilent",
                   {0, 0, kJournalReadFailed},
                   Text("@IRID", modbus::kResultNoAnswer),
                   "Чтение не удалось: опознание прибора: прибор не отвечает"},
        ReportCase{"IndexesMakeNoSense",
                   {0, 0, kJournalReadFailed},
                   Registers(modbus::kReadInputRegisters, detector::kJournalIndexes, 0),
                   "Чтение не удалось: чтение индексов журналов: неверный ответ прибора"},
        ReportCase{"PageSelectFailed",
                   {0, 300, kJournalReadFailed},
                   Registers(modbus::kWriteMultipleRegisters, detector::kJournalPageSelect,
                             modbus::kResultIoFailure),
                   "Чтение не удалось: выбор страницы журнала: ошибка ввода-вывода порта; "
                   "прочитано записей: 0 из 300"},
        ReportCase{"LinkNotOpen",
                   {0, 0, kJournalReadFailed},
                   Registers(modbus::kReadInputRegisters, detector::kJournalIndexes,
                             modbus::kResultNoLink),
                   "Чтение не удалось: чтение индексов журналов: канал связи не открыт"},
        ReportCase{"UnknownRegister",
                   {0, 0, kJournalReadFailed},
                   Registers(modbus::kReadInputRegisters, 0x0123, 2),
                   "Чтение не удалось: обмен с регистром 0x0123: прибор ответил исключением 2"},
        ReportCase{
            "NoExchange", {0, 0, kJournalReadFailed}, {}, "Чтение не удалось: ошибка обмена"}),
    CaseName());

TEST_P(ReadReport, SaysWhatBecameOfTheRead) {
    const ReportCase& test = GetParam();
    EXPECT_EQ(JournalReadReport(test.progress, test.failure), test.text);
}

// A text command without a description of its own is named by its word, unlike @IRID in the table
// above, which is reported as identifying the device.
TEST(ExchangeFailureText, NamesATextCommandByItsWordOnly) {
    EXPECT_EQ(ExchangeFailureText(Text("@MRSN", modbus::kResultNoAnswer)),
              "команда @MRSN: прибор не отвечает");
}

}  // namespace
}  // namespace kavrim
