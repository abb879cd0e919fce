// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/ModbusAsciiMaster.h"

#include "core/base/Cp1251.h"
#include "core/base/Log.h"
#include "core/base/NumberText.h"
#include "core/sensorproto/ExchangeLogFormat.h"
#include "core/sensorproto/LineAssembler.h"

namespace kavrim {
namespace {

// Exchanges text lines with a module over the link and picks the values out of the answers. The
// query methods hold the link lock and go through LoggedExchange, which runs ExchangeLine and then
// writes the exchange log. ExchangeLine sends the request and repeats it if asked, while
// CollectLine gathers the answer of one attempt. The log has its own lock, taken after the link
// lock when an exchange is logged. Answer prefixes are compared with case.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The request as the exchange log shows it, access code masked (the log is UTF-8).
void LogTextFailure(std::string_view request, std::string_view what) {
    // Tested first so that masking and conversion are done only for a message that will be logged.
    if (IsLogged(LogLevel::kInfo)) {
        LogInfo("text line ", Cp1251ToUtf8(MaskAccessCode(request)), ": ", what);
    }
}

}  // namespace

ModbusAsciiMaster::ModbusAsciiMaster(Pacing pacing) : ModbusMaster(pacing) {}

ModbusAsciiMaster::~ModbusAsciiMaster() {
    CloseExchangeLog();
}

// Sends the request with CR LF added, up to kRetryAttempts times with retry and once without. The
// first attempt that yields a result code ends the exchange; answer and lineBytes are set only
// with kLineReceived.
std::uint8_t ModbusAsciiMaster::ExchangeLine(std::string_view request, bool retry,
                                             std::string& answer, std::size_t* lineBytes) {
    IConnector* connector = Connector();
    if (connector == nullptr) {
        return kLineNoLink;
    }
    std::vector<std::uint8_t>& transmit = TransmitBuffer();
    transmit.assign(request.begin(), request.end());
    transmit.push_back('\r');
    transmit.push_back('\n');

    const bool serial = connector->IsSerial();
    const int attempts = retry ? kRetryAttempts : 1;
    SettleOwedAnswer();
    LineAssembler line(ReceiveBuffer());
    for (int attempt = 1; attempt <= attempts && !StopRequested(); ++attempt) {
        NotifySent(LinkFraming::kText, transmit.data(), transmit.size());
        if (!connector->Write(EndpointKey(), transmit.data(), transmit.size())) {
            // A serial write failure ends the exchange at once, while on TCP it only uses up one
            // attempt.
            if (serial) {
                LogTextFailure(request, "the serial write failed");
                return kLineIoFailure;
            }
            LogDebug("text attempt ", attempt, " of ", attempts, " could not be sent");
            continue;  // TCP: next attempt at once, no pause, no purge
        }
        // Drops what an earlier attempt left, so that half an old line is not joined to the new
        // answer.
        line.Clear();
        std::int64_t answerDeadlineMs = 0;
        const std::optional<std::uint8_t> result =
            CollectLine(*connector, line, answer, lineBytes, answerDeadlineMs);
        // Comes before the result is looked at, so the observer also gets the partial bytes of a
        // failed attempt.
        NotifyReceived(LinkFraming::kText, line.Data(), line.Held());
        if (result) {
            if (*result == kLineIoFailure) {
                LogTextFailure(request, "the serial read failed");
            }
            return *result;
        }
        LogDebug("text attempt ", attempt, " of ", attempts, " got no line (", line.Held(),
                 " bytes)");
        if (!EndFailedAttempt(LinkFraming::kText, answerDeadlineMs)) {
            break;  // stopped: no further attempt
        }
    }
    // A requested stop is not logged as a failure, though the caller gets kLineNoAnswer then too.
    if (!StopRequested()) {
        LogTextFailure(request, attempts == 1 ? "no answer" : "no answer to any attempt");
    }
    return kLineNoAnswer;
}

// Reads until a line is complete, the buffer is full or the polls run out. An empty result means
// this attempt failed and another may follow; a failed read gives that on TCP, but kLineIoFailure
// on a serial link.
std::optional<std::uint8_t> ModbusAsciiMaster::CollectLine(IConnector& connector,
                                                           LineAssembler& line, std::string& answer,
                                                           std::size_t* lineBytes,
                                                           std::int64_t& answerDeadlineMs) {
    auto polls = GetPacing().StartAnswerPolls(connector, EndpointKey(), AnswerPolls());
    // Set before the first read, so the caller has the deadline however the attempt ends.
    answerDeadlineMs = polls.DeadlineMs();
    // With fast pacing the polls wait for bytes and the line ends with its CR LF: a read that
    // waited for the serial line to fall silent after it would add that silence to every line.
    const bool fast = GetPacing().Mode() == PacingMode::kFast;
    while (line.Room() > 0 && polls.Next()) {
        // Must be taken before BeginAppend(), after which Room() gives 0.
        const std::size_t room = line.Room();
        std::uint8_t* tail = line.BeginAppend();
        std::size_t received = 0;
        const bool ok = fast ? connector.ReadArrived(EndpointKey(), tail, room, received)
                             : connector.Read(EndpointKey(), tail, room, received);
        // Needed after a failed read too: BeginAppend() stretched the buffer to 256 bytes, and
        // this cuts it back to those received.
        line.Commit(received);
        polls.NoteRead(received);
        if (!ok) {
            if (connector.IsSerial()) {
                return kLineIoFailure;
            }
            return std::nullopt;
        }
        // Tests all bytes held, not just this read, so a CR ending one read and an LF starting the
        // next still complete the line.
        if (line.HasLine()) {
            answer = line.Line();
            // Counted from the bytes, as the text stops at a zero byte: 00 41 0D 0A gives an empty
            // answer but a count of 2.
            if (lineBytes != nullptr) {
                *lineBytes = line.Held() - 2;
            }
            return kLineReceived;
        }
    }
    return std::nullopt;
}

std::uint8_t ModbusAsciiMaster::LoggedExchange(std::string_view request, bool retry,
                                               std::string& answer, bool& answered) {
    // Taken before the exchange, so the log line bears the time the request began, not the time
    // its answer came.
    const std::time_t stamp = !logOn_ ? 0 : logNow_ ? logNow_() : GetPacing().Time().WallNow();
    std::size_t lineBytes = 0;
    const std::uint8_t result = ExchangeLine(request, retry, answer, &lineBytes);
    NoteTextExchange(request, result);
    // The bytes received count, not the text: a line whose first byte is zero is an answer,
    // though an empty text.
    answered = result == kLineReceived && lineBytes > 0;
    if (logOn_) {
        std::string text = FormatExchangeLogLine(stamp, request, answered ? &answer : nullptr);
        text += "\r\n";
        // Taken only after the exchange, so opening or closing the log need not wait for the link.
        // The log may have been closed meanwhile, hence the second test of logOn_.
        TCsLock lock(logLock_);
        // The exchange goes on whether or not its log line reached the disk.
        if (logOn_) {
            (void)logFile_.Write(text);
        }
    }
    return result;
}

// Returns what follows the prefix: with prefix "T=", the answer "T=21.5" gives "21.5". On false,
// value keeps what it held.
bool ModbusAsciiMaster::QueryText(std::string_view request, std::string_view prefix,
                                  std::string& value, bool retry) {
    TCsLock lock(linkLock_);
    std::string answer;
    bool answered = false;
    if (LoggedExchange(request, retry, answer, answered) != kLineReceived) {
        return false;
    }
    if (!StartsWith(answer, prefix)) {
        return false;
    }
    value = std::string(TrimSpace(std::string_view(answer).substr(prefix.size())));
    return true;
}

// True means the line matched one of the two prefixes, and error tells which. The normal prefix is
// tried first, so it wins when both match. On false, value and error stay as they were.
bool ModbusAsciiMaster::QueryTextOrError(std::string_view request, std::string_view prefix,
                                         std::string_view errorPrefix, std::string& value,
                                         bool& error, bool retry) {
    TCsLock lock(linkLock_);
    std::string answer;
    bool answered = false;
    if (LoggedExchange(request, retry, answer, answered) != kLineReceived) {
        return false;
    }
    const std::string_view line(answer);
    // An empty prefix would match every line and hide the error answers, so it is passed over.
    if (!prefix.empty() && StartsWith(line, prefix)) {
        error = false;
        value = std::string(TrimSpace(line.substr(prefix.size())));
        return true;
    }
    if (StartsWith(line, errorPrefix)) {
        error = true;
        value = std::string(TrimSpace(line.substr(errorPrefix.size())));
        return true;
    }
    return false;
}

// Makes a single attempt and returns the line without a prefix test. The answer is emptied first,
// so it holds nothing on failure.
bool ModbusAsciiMaster::QueryRawLine(std::string_view request, std::string& answer) {
    TCsLock lock(linkLock_);
    answer.clear();
    std::string line;
    bool answered = false;
    if (LoggedExchange(request, false, line, answered) != kLineReceived || !answered) {
        return false;
    }
    answer = std::move(line);
    return true;
}

bool ModbusAsciiMaster::OpenExchangeLog(const std::string& path) {
    TCsLock lock(logLock_);
    // An open log stays on its present file, even when another path is given.
    if (logOn_) {
        return true;
    }
    // Other writers are kept out while the log is open.
    logOn_ = logFile_.Open(path, OpenMode::kExclusive);
    return logOn_;
}

// Does nothing when the log is off, so the destructor may call it after an earlier close.
void ModbusAsciiMaster::CloseExchangeLog() {
    TCsLock lock(logLock_);
    if (logOn_) {
        logOn_ = false;
        logFile_.Close();
    }
}

bool ModbusAsciiMaster::IsExchangeLogOn() const {
    return logOn_;
}

}  // namespace kavrim
