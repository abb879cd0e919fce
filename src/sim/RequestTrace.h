// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/OutputFile.h"
#include "sim/ModbusPdu.h"

namespace kavrim::sim {

enum class LinkKind { kTcp, kPty };

// What happened to a request besides its plain answer.
struct TraceNotes {
    bool dropped = false;       // lost on purpose: no answer
    bool otherUnit = false;     // addressed to another unit: no answer
    bool busy = false;          // answered "acknowledge" by the busy-writes fault
    bool corruptCrc = false;    // answered with a spoiled CRC
    bool split = false;         // answered in two pieces
    bool closed = false;        // the connection was closed after the answer
    std::uint32_t delayMs = 0;  // answered this late (a slow sensor module)
};

// One JSON object per line per request, written and flushed at once, so that a test can read it
// while the detector runs:
//   {"seq":12,"link":"tcp","kind":"modbus","unit":1,"function":4,"address":16388,"count":120,
//    "result":0}
//   {"seq":13,"link":"pty","kind":"text","request":"@WCAV ***,1","answer":"@RAAV 1"}
//   {"seq":14,"link":"pty","kind":"bad-crc","frame":"0104000000020000"}
// "result" is 0 or the exception code and is absent when no answer went out; function 6 has
// "value" instead of "count"; a function 16 write of at most four registers (page select, clear
// command, clock, dates, serial number) also has "data", its bytes in wire order as hex
// ("data":"00300000"), while longer writes, which carry passwords and keys (the access register,
// the parameter blocks), show only their count; the notes (TraceNotes) appear as true flags
// ("dropped":true), a late answer as "delay_ms":N.
// Access codes of text commands are written as "***"; texts are converted to UTF-8.
class RequestTrace {
  public:
    // Creates or truncates the file. Without an open file nothing is written.
    bool Open(const std::string& path);

    void Modbus(LinkKind link, std::uint8_t unit, const PduRequest& request,
                std::optional<std::uint8_t> result, const TraceNotes& notes);
    void Text(LinkKind link, std::string_view request, const std::optional<std::string>& answer,
              const TraceNotes& notes);
    void BadCrc(LinkKind link, std::span<const std::uint8_t> frame);

  private:
    void Write(const std::string& line);

    OutputFile file_;
    std::uint64_t seq_ = 0;
};

}  // namespace kavrim::sim
