// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceWriteQuestions.h"

#include "core/device/DeviceReadBack.h"
#include "core/device/VerificationDate.h"

namespace kavrim {

// Compares a write request with the last read and words a question only where existing data would
// be lost. Each function returns nullopt when its item is not requested or the read shows nothing
// to lose.
std::optional<std::string> JournalClearQuestion(const DeviceWriteRequest& request,
                                                const DeviceState& lastRead) {
    if (!request.clearJournals) {
        return std::nullopt;
    }
    // An unread count is taken as 0, so the question appears only if at least one journal is known
    // to hold records.
    const std::uint32_t events = EventJournalRecordCount(lastRead).value_or(0);
    const std::uint32_t measurements = MeJournalRecordCount(lastRead).value_or(0);
    if (events == 0 && measurements == 0) {
        return std::nullopt;
    }
    return "Журналы прибора содержат " + std::to_string(events) + " и " +
           std::to_string(measurements) + " записей. Очистить?";
}

std::optional<std::string> VerificationDateQuestion(const DeviceWriteRequest& request,
                                                    const DeviceState& lastRead) {
    // A date of 0 counts as no date to lose, and rewriting the same date replaces nothing.
    if (!request.writeVerificationDate || !lastRead.verificationDateValid ||
        lastRead.verificationDate == 0 || lastRead.verificationDate == request.verificationDate) {
        return std::nullopt;
    }
    return "Дата поверки прибора " + VerificationDateText(lastRead.verificationDate) +
           " будет заменена на " + VerificationDateText(request.verificationDate) + ". Записать?";
}

}  // namespace kavrim
