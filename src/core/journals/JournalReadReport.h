// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/modbus/ExchangeRecord.h"
#include "core/records/JournalReadState.h"

namespace kavrim {

// The step a failed exchange belongs to and why it failed, in the tool's words:
// "чтение записей журнала событий: прибор не отвечает".
std::string ExchangeFailureText(const ExchangeRecord& failure);

// The line under a journal list that says what became of the last read: how far it has come,
// that it was read whole, that it was cut short (a stop before its end), or where and why it
// failed, with the records read of the total. Empty before any read.
std::string JournalReadReport(const JournalProgress& progress, const ExchangeRecord& failure);

}  // namespace kavrim
