// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/ModbusMaster.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/Log.h"
#include "core/modbus/ResultText.h"
#include "core/transport/ModbusComConnector.h"
#include "core/transport/ModbusTcpConnector.h"

namespace kavrim {

using namespace modbus;

ModbusMaster::ModbusMaster(Pacing pacing) : pacing_(pacing) {
    request_.reserve(kBufferReserve);
    answer_.reserve(kBufferReserve);
}

ModbusMaster::~ModbusMaster() {
    Close();
}

bool ModbusMaster::OpenSerial(const std::string& devicePath) {
    if (connector_) {
        return connector_->IsSerial();
    }
    auto serial = std::make_unique<ModbusComConnector>();
    if (!serial->Open(devicePath)) {
        LogWarning("serial link ", devicePath, " cannot be opened: ", std::strerror(errno));
        return false;
    }
    LogInfo("serial link opened: ", devicePath);
    connector_ = std::move(serial);
    connector_->SetStopEvent(pacing_.Time().StopEvent());
    tcpFraming_ = false;
    answerPolls_ = kSerialAnswerPolls;
    return true;
}

bool ModbusMaster::OpenTcp(std::uint32_t ipv4, std::uint16_t port) {
    return OpenTcpEndpoint(ModbusTcpConnector::Address{ipv4, {}}, port);
}

bool ModbusMaster::OpenTcp6(const std::string& ipv6, std::uint16_t port) {
    return !ipv6.empty() && OpenTcpEndpoint(ModbusTcpConnector::Address{0, ipv6}, port);
}

bool ModbusMaster::OpenTcpEndpoint(const ModbusTcpConnector::Address& address, std::uint16_t port) {
    if (connector_ && connector_->IsSerial()) {
        return false;
    }
    tcpFraming_ = true;
    const bool fresh = !connector_;
    if (fresh) {
        connector_ = std::make_unique<ModbusTcpConnector>();
        connector_->SetStopEvent(pacing_.Time().StopEvent());
    }
    auto* tcp = dynamic_cast<ModbusTcpConnector*>(connector_.get());
    if (tcp == nullptr || !tcp->AddEndpointForUnit(1, address, port)) {
        return false;
    }
    if (fresh) {
        LogInfo("TCP link set up to ", ModbusTcpConnector::EndpointText(address, port));
    }
    answerPolls_ = kTcpAnswerPolls;
    return true;
}

// Closing first also forgets the journal page and any owed answer, which belong to the old link.
// Framing and poll count then follow from what the new connector says it is; a null one leaves the
// master closed.
void ModbusMaster::Attach(std::unique_ptr<IConnector> connector) {
    Close();
    connector_ = std::move(connector);
    if (connector_) {
        connector_->SetStopEvent(pacing_.Time().StopEvent());
    }
    tcpFraming_ = connector_ && !connector_->IsSerial();
    answerPolls_ = tcpFraming_ ? kTcpAnswerPolls : kSerialAnswerPolls;
}

// The connector holds the stop event separately, so it has to be given the new one as well.
void ModbusMaster::SetWorkerTime(const WorkerTime& time) {
    pacing_.SetTime(time);
    if (connector_) {
        connector_->SetStopEvent(time.StopEvent());
    }
}

void ModbusMaster::Close() {
    if (connector_) {
        connector_->Close();
        connector_.reset();
        LogInfo("link closed");
    }
    journalPage_ = -1;
    owedAnswerUntilMs_.reset();
}

void ModbusMaster::NoteTextExchange(std::string_view request, std::uint8_t result) {
    lastExchange_.kind = ExchangeRecord::Kind::kText;
    lastExchange_.function = 0;
    lastExchange_.address = 0;
    lastExchange_.command.assign(request.substr(0, request.find(' ')));
    lastExchange_.result = result;
    if (result == kResultSuccess) {
        ++answered_;
    }
}

std::uint8_t ModbusMaster::Transact(std::uint8_t unit, std::uint8_t function, std::uint16_t address,
                                    std::uint16_t countOrValue, const std::uint8_t* data,
                                    Answer* answer, bool retry) {
    const std::uint8_t result =
        TransactAttempts(unit, function, address, countOrValue, data, answer, retry);
    lastExchange_.kind = ExchangeRecord::Kind::kRegisters;
    lastExchange_.function = function;
    lastExchange_.address = address;
    lastExchange_.command.clear();
    lastExchange_.result = result;
    if (result == kResultSuccess) {
        ++answered_;
    }
    return result;
}

std::uint8_t ModbusMaster::TransactAttempts(std::uint8_t unit, std::uint8_t function,
                                            std::uint16_t address, std::uint16_t countOrValue,
                                            const std::uint8_t* data, Answer* answer, bool retry) {
    if (answer != nullptr) {
        *answer = Answer{};
    }
    if (!connector_) {
        return kResultNoLink;
    }
    if (tcpFraming_) {
        ++transactionId_;
    }
    const Request request{unit, function, address, countOrValue, transactionId_};
    const std::size_t expected = tcpFraming_ ? BuildTcpRequest(request, data, request_)
                                             : BuildRtuRequest(request, data, request_);
    if (expected == 0) {
        return kResultIllegalFunction;
    }
    const bool serial = !tcpFraming_;
    const LinkFraming framing = serial ? LinkFraming::kRtu : LinkFraming::kTcp;
    const int attempts = retry ? kRetryAttempts : 1;
    SettleOwedAnswer();
    for (int attempt = 1; attempt <= attempts && !StopRequested(); ++attempt) {
        NotifySent(framing, request_.data(), request_.size());
        if (!connector_->Write(endpointKey_, request_.data(), request_.size())) {
            if (serial) {
                LogFailure(request, kResultIoFailure);
                return kResultIoFailure;
            }
            LogDebug("Modbus attempt ", attempt, " of ", attempts, " could not be sent");
            continue;  // TCP: the next attempt connects again, without a pause
        }
        answer_.clear();
        std::int64_t answerDeadlineMs = 0;
        const std::optional<std::uint8_t> result =
            CollectAnswer(request, expected, answer, answerDeadlineMs);
        NotifyReceived(framing, answer_.data(), answer_.size());
        if (result) {
            if (*result != kResultSuccess) {
                LogFailure(request, *result);
            }
            return *result;
        }
        LogDebug("Modbus attempt ", attempt, " of ", attempts, " got no valid answer (",
                 answer_.size(), " bytes)");
        if (!EndFailedAttempt(framing, answerDeadlineMs)) {
            break;  // stopped: no further attempt
        }
    }
    if (!StopRequested()) {
        LogFailure(request, kResultNoAnswer);
    }
    return kResultNoAnswer;
}

std::optional<std::uint8_t> ModbusMaster::CollectAnswer(const Request& request,
                                                        std::size_t expected, Answer* answer,
                                                        std::int64_t& answerDeadlineMs) {
    const bool serial = !tcpFraming_;
    auto polls = pacing_.StartAnswerPolls(*connector_, endpointKey_, answerPolls_);
    answerDeadlineMs = polls.DeadlineMs();
    while (answer_.size() < expected && polls.Next()) {
        const std::size_t held = answer_.size();
        answer_.resize(expected);
        std::size_t received = 0;
        const bool ok =
            connector_->Read(endpointKey_, answer_.data() + held, expected - held, received);
        answer_.resize(held + received);
        polls.NoteRead(received);
        if (!ok) {
            if (serial) {
                return kResultIoFailure;
            }
            return std::nullopt;
        }
        const AnswerOutcome outcome = tcpFraming_
                                          ? CheckTcpAnswer(request, answer_.data(), answer_.size())
                                          : CheckRtuAnswer(request, answer_.data(), answer_.size());
        if (outcome.check == AnswerCheck::kComplete) {
            if (outcome.result == kResultGatewayTargetFailed) {
                return std::nullopt;  // retried like a missing answer
            }
            if (outcome.result == kResultSuccess && answer != nullptr) {
                answer->data = answer_.data() + outcome.dataOffset;
                answer->size = outcome.dataSize;
            }
            return outcome.result;
        }
        if (!MayGrow(outcome.check)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void ModbusMaster::LogFailure(const Request& request, std::uint8_t result) const {
    if (!IsLogged(LogLevel::kInfo)) {
        return;
    }
    char what[64];
    std::snprintf(what, sizeof what, "Modbus function %u at 0x%04X (unit %u)",
                  unsigned{request.function}, unsigned{request.address}, unsigned{request.unit});
    LogInfo(what, " failed: ", DescribeResult(result));
}

bool ModbusMaster::EndFailedAttempt(LinkFraming framing, std::int64_t answerDeadlineMs) {
    if (pacing_.Pause(Pacing::kFailedAttemptPauseMs)) {
        owedAnswerUntilMs_ = answerDeadlineMs;
        owedFraming_ = framing;
        return false;
    }
    connector_->PurgeInput();
    return true;
}

void ModbusMaster::SettleOwedAnswer() {
    if (!owedAnswerUntilMs_ || !connector_) {
        return;
    }
    const std::int64_t deadline = *owedAnswerUntilMs_;
    const WorkerTime& time = pacing_.Time();
    // A link that never falls silent is not read for ever.
    const std::int64_t giveUp = std::max(deadline, time.NowMs()) + Pacing::kReadIntervalMs;
    bool heard = false;
    bool askLink = true;  // false after the link said "readable" and then gave nothing
    for (;;) {
        const std::int64_t left = deadline - time.NowMs();
        bool endedEarly = false;
        if (left > 0) {
            const std::int64_t wait = std::min(Pacing::kReadIntervalMs, left);
            const std::int64_t start = time.NowMs();
            const bool stopped =
                askLink ? pacing_.AwaitBytes(*connector_, endpointKey_, wait) : pacing_.Pause(wait);
            if (stopped) {
                return;  // still owed; the exchange that follows sends nothing either
            }
            endedEarly = time.NowMs() - start < wait;
        }
        answer_.resize(kBufferReserve);
        std::size_t received = 0;
        const bool ok = connector_->Read(endpointKey_, answer_.data(), answer_.size(), received);
        NotifyReceived(owedFraming_, answer_.data(), received);
        answer_.clear();
        heard = heard || received > 0;
        askLink = received > 0 || !endedEarly;
        // Bytes, then a read interval of silence: the answer is over. Past the answer time what
        // has not come is not waited for; a failed read is the next exchange's to report.
        const bool silent = received == 0 && (heard || left <= 0);
        if (!ok || silent || time.NowMs() >= giveUp) {
            break;
        }
    }
    connector_->PurgeInput();
    owedAnswerUntilMs_.reset();
}

// Calls `write` once and then up to kMaxAcknowledgeRepeats times more, while the result is 5. Any
// other result ends it at once. When a stop or the bound ends the repeats, the caller gets the 5
// itself.
template <typename Write>
std::uint8_t ModbusMaster::RepeatWhileAcknowledged(Write write) {
    std::uint8_t result = write();
    for (int repeat = 0; result == kResultAcknowledge && repeat < kMaxAcknowledgeRepeats;
         ++repeat) {
        if (pacing_.Pause(Pacing::kRepeatedWritePauseMs)) {
            break;
        }
        result = write();
    }
    return result;
}

// `value` is left alone unless the read succeeds. Bytes 56 78 12 34 give 0x12345678.
std::uint8_t ModbusMaster::ReadPair(std::uint8_t unit, std::uint16_t address, std::uint32_t& value,
                                    bool retry) {
    std::uint8_t image[4];
    const std::uint8_t result = ReadImage(unit, address, 2, image, retry);
    if (result == kResultSuccess) {
        // Register 0 holds the low half, register 1 the high half, each big-endian.
        value = static_cast<std::uint32_t>(image[0] << 8 | image[1]) |
                static_cast<std::uint32_t>(image[2] << 8 | image[3]) << 16;
    }
    return result;
}

// The mirror of ReadPair: 0x12345678 goes out as 56 78 12 34, low register first.
std::uint8_t ModbusMaster::WritePair(std::uint8_t unit, std::uint16_t address, std::uint32_t value,
                                     bool retry) {
    const std::uint8_t image[4] = {
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value),
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16)};
    return WriteImage(unit, address, 2, image, retry);
}

// Reads 8 registers as 16 characters. The text ends at the first zero byte, or after 16 when there
// is none; `text` is unchanged on failure.
std::uint8_t ModbusMaster::ReadText(std::uint8_t unit, std::uint16_t address, std::string& text,
                                    bool retry) {
    char image[17] = {};
    const std::uint8_t result =
        ReadImage(unit, address, 8, reinterpret_cast<std::uint8_t*>(image), retry);
    if (result == kResultSuccess) {
        text.assign(image, strnlen(image, 16));
    }
    return result;
}

// Copies the data out of the shared answer buffer, so it outlives the next request. `image` must
// have room for 2 x registers bytes and is written whole or not at all.
std::uint8_t ModbusMaster::ReadImage(std::uint8_t unit, std::uint16_t address,
                                     std::uint16_t registers, std::uint8_t* image, bool retry) {
    Answer answer;
    const std::uint8_t result =
        Transact(unit, kReadInputRegisters, address, registers, nullptr, &answer, retry);
    if (result != kResultSuccess) {
        return result;
    }
    if (answer.size != 2u * registers) {
        return kResultNoAnswer;
    }
    std::memcpy(image, answer.data, answer.size);
    return kResultSuccess;
}

// Each repeat is a full transaction with its own attempts, so `retry` and the acknowledge repeats
// multiply. `image` is read anew each time and must stay valid throughout.
std::uint8_t ModbusMaster::WriteImage(std::uint8_t unit, std::uint16_t address,
                                      std::uint16_t registers, const std::uint8_t* image,
                                      bool retry) {
    return RepeatWhileAcknowledged([&] {
        return Transact(unit, kWriteMultipleRegisters, address, registers, image, nullptr, retry);
    });
}

std::uint8_t ModbusMaster::WriteSingle(std::uint8_t unit, std::uint16_t address,
                                       std::uint16_t value, bool retry) {
    return RepeatWhileAcknowledged([&] {
        return Transact(unit, kWriteSingleRegister, address, value, nullptr, nullptr, retry);
    });
}

// Sends five registers: the first is 1 or 0, the other four hold the password, padded with zeros.
// Unlocking with "abc" sends 00 01 61 62 63 and five zero bytes. It calls Transact directly, so an
// "acknowledge" goes straight back to the caller.
std::uint8_t ModbusMaster::AccessWrite(std::uint8_t unit, bool unlock, std::string_view password,
                                       bool retry) {
    std::uint8_t image[10] = {};
    image[1] = unlock ? 1 : 0;
    std::memcpy(image + 2, password.data(), std::min<std::size_t>(password.size(), 8));
    return Transact(unit, kWriteMultipleRegisters, kAccessRegister, 5, image, nullptr, retry);
}

}  // namespace kavrim
