/*
 * Sends a text command to a sensor module, waits for the answer line and hands its text to the
 * caller. The query methods take the link lock, run one logged exchange and then compare the start
 * of the answer with the expected prefix. The exchange itself uses the transmit and receive
 * buffers of the Modbus master, which is why callers must not overlap. The log file is opened,
 * written and closed under the same lock.
 */
#include "core/sensorproto/ModbusAsciiMaster.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/base/NumberText.h"
#include "core/sensorproto/ExchangeLogFormat.h"
#include "core/sensorproto/LineAssembler.h"

namespace kavrim {
namespace {

// Case counts here, unlike in the masking of access codes, and an empty prefix matches every text.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

ModbusAsciiMaster::ModbusAsciiMaster(Pacing pacing) : ModbusMaster(pacing) {}

ModbusAsciiMaster::~ModbusAsciiMaster() {
    CloseExchangeLog();
}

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
    // The assembler works directly in the shared receive buffer and empties it here.
    LineAssembler line(ReceiveBuffer());
    for (int attempt = 0; attempt < attempts && !StopRequested(); ++attempt) {
        NotifySent(transmit.data(), transmit.size());
        if (!connector->Write(EndpointKey(), transmit.data(), transmit.size())) {
            // A failed write ends the whole exchange on a serial link, whatever attempts are left.
            if (serial) {
                return kLineIoFailure;
            }
            continue;  // TCP: next attempt at once, no pause, no purge
        }
        // Bytes of a failed attempt must not become the start of the next answer.
        line.Clear();
        auto polls = GetPacing().StartAnswerPolls(*connector, EndpointKey(), AnswerPolls());
        while (line.Room() > 0 && polls.Next()) {
            // Must be taken before BeginAppend(), which grows the storage to its full capacity and
            // would make Room() return 0.
            const std::size_t room = line.Room();
            std::uint8_t* tail = line.BeginAppend();
            std::size_t received = 0;
            const bool ok = connector->Read(EndpointKey(), tail, room, received);
            line.Commit(received);
            polls.NoteRead(received);
            // The tail pointer still holds after Commit(), because shrinking a vector does not
            // move its bytes.
            NotifyReceived(tail, received);
            if (!ok) {
                if (serial) {
                    return kLineIoFailure;
                }
                // On TCP a failed read gives up this attempt only; the code after the loop decides
                // whether another follows.
                break;
            }
            // The test looks at the end of all bytes held, so a CR LF with more bytes behind it
            // does not finish a line.
            if (line.HasLine()) {
                answer = line.Line();
                if (lineBytes != nullptr) {
                    *lineBytes = line.Held() - 2;
                }
                return kLineReceived;
            }
        }
        if (!EndFailedAttempt(polls.DeadlineMs())) {
            break;  // stopped: no further attempt
        }
    }
    // Also reached after a stop request or when every TCP write failed, so this code does not
    // prove that the detector stayed silent.
    return kLineNoAnswer;
}

std::uint8_t ModbusAsciiMaster::LoggedExchange(std::string_view request, bool retry,
                                               std::string& answer, bool& answered) {
    // Taken before the exchange, so the log shows when the request started, not when the answer
    // came. With the log off no clock is read.
    const std::time_t stamp = !logOn_ ? 0 : logNow_ ? logNow_() : GetPacing().Time().WallNow();
    std::size_t lineBytes = 0;
    const std::uint8_t result = ExchangeLine(request, retry, answer, &lineBytes);
    // The bytes received count, not the text: a line whose first byte is zero is an answer,
    // though an empty text.
    answered = result == kLineReceived && lineBytes > 0;
    // Failed exchanges are logged too, as a request without an answer.
    if (logOn_ && logFile_ != nullptr) {
        std::string text = FormatExchangeLogLine(stamp, request, answered ? &answer : nullptr);
        text += "\r\n";
        std::fwrite(text.data(), 1, text.size(), logFile_);
        std::fflush(logFile_);
    }
    return result;
}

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
    // The prefix is cut off before trimming: with prefix "T=", the answer "T= 21.5 " gives "21.5".
    value = std::string(TrimSpace(std::string_view(answer).substr(prefix.size())));
    return true;
}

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
    // An empty answer prefix would match every line and hide the error answers, so it is skipped
    // and only errorPrefix can match.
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
    // A line that matches neither prefix is a failure and leaves both value and error untouched.
    return false;
}

bool ModbusAsciiMaster::QueryRawLine(std::string_view request, std::string& answer) {
    TCsLock lock(linkLock_);
    // Cleared before the exchange, so a failure leaves an empty answer, where the other queries
    // keep the old value.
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
    TCsLock lock(linkLock_);
    // An open log stays as it is: a second call succeeds without looking at its path.
    if (logOn_) {
        return true;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // Other writers are kept out while the log is open; truncate only once the file is ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    // From here the stream owns the descriptor, so the later fclose() closes it and with that
    // gives up the file lock.
    logFile_ = ::fdopen(fd, "wb");
    if (logFile_ == nullptr) {
        ::close(fd);
        return false;
    }
    // Set last, so that logOn_ being true means logFile_ is open; CloseExchangeLog() relies on
    // this.
    logOn_ = true;
    return true;
}

void ModbusAsciiMaster::CloseExchangeLog() {
    TCsLock lock(linkLock_);
    if (logOn_) {
        logOn_ = false;
        std::fclose(logFile_);
        logFile_ = nullptr;
    }
}

bool ModbusAsciiMaster::IsExchangeLogOn() {
    // Queries hold this lock for their whole exchange, so the call may wait until a running one
    // ends.
    TCsLock lock(linkLock_);
    return logOn_;
}

}  // namespace kavrim
