// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/CriticalSection.h"
#include "core/base/OutputFile.h"
#include "core/modbus/ModbusMaster.h"
#include "core/sensorproto/LineAssembler.h"

namespace kavrim {

// The Modbus master with the text exchange of the sensor modules added: one command line out,
// one answer line back, on the same connector and buffers. Texts are link bytes
// (Windows-1251); the link adds and removes CR LF.
class ModbusAsciiMaster : public ModbusMaster {
  public:
    // Result codes of ExchangeLine.
    static constexpr std::uint8_t kLineReceived = 0;
    static constexpr std::uint8_t kLineNoLink = 128;
    static constexpr std::uint8_t kLineIoFailure = 129;  // serial link only
    static constexpr std::uint8_t kLineNoAnswer = 255;

    explicit ModbusAsciiMaster(Pacing pacing = Pacing());
    ~ModbusAsciiMaster() override;

    // One exchange without lock or log. On kLineReceived `answer` is the line without CR LF,
    // cut at its first zero byte, and `lineBytes` (when given) the number of bytes received
    // before the CR LF, zero bytes included.
    [[nodiscard]] std::uint8_t ExchangeLine(std::string_view request, bool retry,
                                            std::string& answer, std::size_t* lineBytes = nullptr);

    // Under the link lock, logged. True when a line arrived that starts with `prefix`; `value`
    // is then the rest, trimmed. On failure `value` is left as it was.
    [[nodiscard]] bool QueryText(std::string_view request, std::string_view prefix,
                                 std::string& value, bool retry);
    // As QueryText, but an answer that starts with `errorPrefix` also succeeds, with
    // `error` set. The answer prefix is tried first.
    [[nodiscard]] bool QueryTextOrError(std::string_view request, std::string_view prefix,
                                        std::string_view errorPrefix, std::string& value,
                                        bool& error, bool retry);
    // One attempt; the whole non-empty answer line, prefix included, untrimmed.
    [[nodiscard]] bool QueryRawLine(std::string_view request, std::string& answer);

    // The exchange log has a lock of its own, held only to open, close or write a line: the
    // window thread that switches or asks about it never waits for an exchange.
    [[nodiscard]] bool OpenExchangeLog(const std::string& path);
    void CloseExchangeLog();
    bool IsExchangeLogOn() const;

    // Serialises whole text exchanges between the worker and the window thread.
    TCriticalSection& LinkLock() { return linkLock_; }

    // The wall clock of the log's time stamps; the worker time's unless set (tests fix it).
    void SetLogTimeSource(std::function<std::time_t()> now) { logNow_ = std::move(now); }

  private:
    // One attempt's reading: the result when the attempt decided the exchange, nothing when
    // another attempt may follow. `answerDeadlineMs`: when the attempt's answer time ends.
    std::optional<std::uint8_t> CollectLine(IConnector& connector, LineAssembler& line,
                                            std::string& answer, std::size_t* lineBytes,
                                            std::int64_t& answerDeadlineMs);
    // Steps 1-3 of every query: the exchange and its log line. Caller holds the link lock.
    // `answered`: a line of at least one byte came back.
    std::uint8_t LoggedExchange(std::string_view request, bool retry, std::string& answer,
                                bool& answered);

    std::atomic<bool> logOn_{false};
    OutputFile logFile_;
    TCriticalSection logLock_;  // logFile_ and the changes of logOn_
    TCriticalSection linkLock_;
    std::function<std::time_t()> logNow_;
};

}  // namespace kavrim
