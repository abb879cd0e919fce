// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Pacing.h"
#include "core/base/WorkerTime.h"
#include "core/modbus/ExchangeRecord.h"
#include "core/modbus/LinkObserver.h"
#include "core/modbus/ModbusFrame.h"
#include "core/transport/IConnector.h"
#include "core/transport/ModbusTcpConnector.h"

namespace kavrim {

// Turns register requests into frames on the connector, RTU over the serial link and Modbus TCP
// over WiFi, collects and checks the answers and retries. Results are the 8-bit codes of
// ModbusFrame.h. Used by one thread at a time; it has no lock of its own. Every wait goes through
// the worker's time: once its stop event is set, a transaction gives up at its next wait and
// returns "no valid answer" (0xFF). The stop itself never waits for the detector; a request
// that went out unanswered leaves the link owing its answer, and the next exchange on the link
// takes that late answer off it first (SettleOwedAnswer).
class ModbusMaster {
  public:
    static constexpr int kSerialAnswerPolls = 6;
    static constexpr int kTcpAnswerPolls = 10;
    static constexpr int kRetryAttempts = 3;
    // A detector that answers "acknowledge" (exception 5) to a write is asked again 100 ms
    // later, but not for ever: at most 100 times (10 to 20 seconds with the answer waits), and
    // not once the stop event is set.
    static constexpr int kMaxAcknowledgeRepeats = 100;
    static constexpr std::size_t kBufferReserve = 256;
    // The TCP connector knows its one endpoint under this key.
    static constexpr std::uint8_t kDefaultEndpointKey = 1;

    struct Answer {
        const std::uint8_t* data = nullptr;  // inside the answer buffer until the next request
        std::size_t size = 0;
    };

    explicit ModbusMaster(Pacing pacing = Pacing());
    virtual ~ModbusMaster();
    ModbusMaster(const ModbusMaster&) = delete;
    ModbusMaster& operator=(const ModbusMaster&) = delete;

    // With a connector already open: true when it is serial (whatever the path), false for TCP.
    [[nodiscard]] bool OpenSerial(const std::string& devicePath);
    // With a serial connector open: false. Registers the endpoint under unit identifier 1.
    [[nodiscard]] bool OpenTcp(std::uint32_t ipv4, std::uint16_t port);
    // The same to an IPv6 address in its text form; false when it is not one.
    [[nodiscard]] bool OpenTcp6(const std::string& ipv6, std::uint16_t port);
    // Takes a connector that is already open (tests, and links made elsewhere).
    void Attach(std::unique_ptr<IConnector> connector);
    void Close();

    bool IsOpen() const { return connector_ != nullptr; }
    bool IsTcp() const { return tcpFraming_; }
    IConnector* Connector() const { return connector_.get(); }

    Pacing& GetPacing() { return pacing_; }
    // The clock and the stop event of every wait, the connector's connects and sends included.
    void SetWorkerTime(const WorkerTime& time);
    bool StopRequested() const { return pacing_.StopRequested(); }
    void SetObserver(LinkObserver* observer) { observer_ = observer; }
    LinkObserver* Observer() const { return observer_; }

    // The key handed to the connector's write and read; the unit identifier of a request goes
    // only into its frame, so a detector at any Modbus address is reached over TCP.
    std::uint8_t EndpointKey() const { return endpointKey_; }

    // The journal page last selected on the detector; -1 for none (also after every close).
    std::int32_t JournalPage() const { return journalPage_; }
    void SetJournalPage(std::int32_t page) { journalPage_ = page; }

    [[nodiscard]] std::uint8_t Transact(std::uint8_t unit, std::uint8_t function,
                                        std::uint16_t address, std::uint16_t countOrValue,
                                        const std::uint8_t* data, Answer* answer, bool retry);

    // The last exchange, register or text, and its result.
    const ExchangeRecord& LastExchange() const { return lastExchange_; }
    // Puts back an earlier exchange as the last one: a clean-up exchange (the lock after a
    // refused unlock) must not hide the failure it cleans up after.
    void RestoreLastExchange(const ExchangeRecord& record) { lastExchange_ = record; }
    // How many requests (frames and text lines) have been handed to the connector so far: a
    // change across an exchange says that its request left the tool, answered or not.
    std::uint64_t RequestsSent() const { return requestsSent_; }
    // How many exchanges, register or text, the detector has answered (result 0) so far; any
    // thread may ask.
    std::uint64_t AnsweredExchanges() const { return answered_.load(); }

    // Typed register operations. Each returns the transaction's result code, 0 on success.
    [[nodiscard]] std::uint8_t ReadPair(std::uint8_t unit, std::uint16_t address,
                                        std::uint32_t& value, bool retry);
    [[nodiscard]] std::uint8_t WritePair(std::uint8_t unit, std::uint16_t address,
                                         std::uint32_t value, bool retry);
    [[nodiscard]] std::uint8_t ReadText(std::uint8_t unit, std::uint16_t address, std::string& text,
                                        bool retry);
    [[nodiscard]] std::uint8_t ReadImage(std::uint8_t unit, std::uint16_t address,
                                         std::uint16_t registers, std::uint8_t* image, bool retry);
    [[nodiscard]] std::uint8_t WriteImage(std::uint8_t unit, std::uint16_t address,
                                          std::uint16_t registers, const std::uint8_t* image,
                                          bool retry);
    [[nodiscard]] std::uint8_t WriteSingle(std::uint8_t unit, std::uint16_t address,
                                           std::uint16_t value, bool retry);
    // The access register: unlock (true) or lock with the first 8 characters of the password.
    // Never repeated on "acknowledge".
    [[nodiscard]] std::uint8_t AccessWrite(std::uint8_t unit, bool unlock,
                                           std::string_view password, bool retry);

    static constexpr std::uint16_t kAccessRegister = 0x090E;

  protected:
    int AnswerPolls() const { return answerPolls_; }
    // Pauses and waits of the text link share this master's pacing and buffers.
    std::vector<std::uint8_t>& TransmitBuffer() { return request_; }
    std::vector<std::uint8_t>& ReceiveBuffer() { return answer_; }
    void NotifySent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) {
        ++requestsSent_;
        if (observer_ != nullptr) {
            observer_->OnSent(framing, bytes, count);
        }
    }
    void NotifyReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) const {
        if (observer_ != nullptr && count > 0) {
            observer_->OnReceived(framing, bytes, count);
        }
    }
    // A text exchange's end: its command word is kept, its arguments are not (they may hold a
    // password).
    void NoteTextExchange(std::string_view request, std::uint8_t result);

    // Before the first request of an exchange: when a stop cut the exchange before on this link,
    // waits for its late answer within the answer time that exchange had left, drops it and
    // purges the input. Silence after bytes ends the wait early; a stop ends it and the answer
    // stays owed.
    void SettleOwedAnswer();
    // Ends an attempt that got no usable answer: the pause, then the purge. False when a stop
    // cut the pause: the purge is skipped and the link owes the answer expected until
    // `answerDeadlineMs` (the attempt's answer time; already past when it was used up), in
    // `framing` (as the observer sees it).
    bool EndFailedAttempt(LinkFraming framing, std::int64_t answerDeadlineMs);

  private:
    bool OpenTcpEndpoint(const ModbusTcpConnector::Address& address, std::uint16_t port);

    // One attempt's reading of the answer: the result when the attempt decided the transaction,
    // nothing when another attempt may follow. `answerDeadlineMs`: when the attempt's answer
    // time ends.
    std::optional<std::uint8_t> CollectAnswer(const modbus::Request& request, std::size_t expected,
                                              Answer* answer, std::int64_t& answerDeadlineMs);
    void LogFailure(const modbus::Request& request, std::uint8_t result) const;
    // Repeats a write while the detector acknowledges, within the bound and the stop event.
    template <typename Write>
    std::uint8_t RepeatWhileAcknowledged(Write write);
    std::uint8_t TransactAttempts(std::uint8_t unit, std::uint8_t function, std::uint16_t address,
                                  std::uint16_t countOrValue, const std::uint8_t* data,
                                  Answer* answer, bool retry);

    std::unique_ptr<IConnector> connector_;
    bool tcpFraming_ = false;
    int answerPolls_ = kSerialAnswerPolls;
    std::uint16_t transactionId_ = 0;
    std::uint64_t requestsSent_ = 0;
    std::vector<std::uint8_t> request_;
    std::vector<std::uint8_t> answer_;
    std::int32_t journalPage_ = -1;
    // Set while the link owes a late answer: until when it may still arrive, on the worker's
    // clock.
    std::optional<std::int64_t> owedAnswerUntilMs_;
    LinkFraming owedFraming_ = LinkFraming::kRtu;
    std::uint8_t endpointKey_ = kDefaultEndpointKey;
    Pacing pacing_;
    LinkObserver* observer_ = nullptr;
    ExchangeRecord lastExchange_;
    std::atomic<std::uint64_t> answered_{0};
};

}  // namespace kavrim
