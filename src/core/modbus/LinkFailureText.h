// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/modbus/ExchangeRecord.h"

namespace kavrim {

// What happened, in the status line's words: the detector refused (with what the exception
// means, a refused unlock as a wrong device password), answered nonsense, or did not answer.
std::string LinkFailureText(const ExchangeRecord& exchange);

}  // namespace kavrim
