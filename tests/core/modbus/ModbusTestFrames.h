// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/base/Clock.h"
#include "core/base/Pacing.h"
#include "core/modbus/ModbusFrame.h"
#include "core/modbus/ModbusMaster.h"
#include "support/ScriptedConnector.h"

namespace kavrim::test {

// The bytes given followed by their CRC, low byte first. The CRC itself is checked against
// published frames in the request tests, so answers may be built with it.
inline Bytes WithCrc(Bytes frame) {
    const std::uint16_t crc = modbus::Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// The frames are built by appending to an empty vector with room reserved: GCC 12 at -O3 warns
// (-Warray-bounds) about an insert behind a short brace-initialised vector, which is correct code.
inline Bytes RtuFrame(std::uint8_t unit, const Bytes& pdu) {
    Bytes frame;
    frame.reserve(pdu.size() + 3);
    frame.push_back(unit);
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    return WithCrc(std::move(frame));
}

// MBAP header (transaction, protocol 0, length of unit and PDU, unit), then the PDU.
inline Bytes TcpFrame(std::uint16_t transaction, std::uint8_t unit, const Bytes& pdu) {
    const auto length = static_cast<std::uint16_t>(pdu.size() + 1);
    Bytes frame(7 + pdu.size());
    frame[0] = static_cast<std::uint8_t>(transaction >> 8);
    frame[1] = static_cast<std::uint8_t>(transaction & 0xFF);
    frame[4] = static_cast<std::uint8_t>(length >> 8);
    frame[5] = static_cast<std::uint8_t>(length & 0xFF);
    frame[6] = unit;
    std::copy(pdu.begin(), pdu.end(), frame.begin() + 7);
    return frame;
}

// The detector's answer in either framing.
inline Bytes AnswerFrame(bool tcp, std::uint16_t transaction, std::uint8_t unit, const Bytes& pdu) {
    return tcp ? TcpFrame(transaction, unit, pdu) : RtuFrame(unit, pdu);
}

inline Bytes ReadAnswerPdu(const Bytes& registerBytes) {
    Bytes pdu;
    pdu.reserve(registerBytes.size() + 2);
    pdu.push_back(modbus::kReadInputRegisters);
    pdu.push_back(static_cast<std::uint8_t>(registerBytes.size()));
    pdu.insert(pdu.end(), registerBytes.begin(), registerBytes.end());
    return pdu;
}

inline Bytes EchoPdu(std::uint8_t function, std::uint16_t address, std::uint16_t countOrValue) {
    return {function, static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(countOrValue >> 8),
            static_cast<std::uint8_t>(countOrValue & 0xFF)};
}

inline Bytes ExceptionPdu(std::uint8_t function, std::uint8_t code) {
    return {static_cast<std::uint8_t>(function | 0x80), code};
}

enum class Framing { kRtu, kTcp };

// A master on a scripted link and a virtual clock: retries and time-outs cost no real time.
class ScriptedMasterTest : public ::testing::Test {
  protected:
    // A serial link carries RTU framing, a TCP link Modbus TCP framing.
    ScriptedConnector& UseLink(Framing framing, PacingMode mode = PacingMode::kFixed) {
        auto link = std::make_unique<ScriptedConnector>(clock_, framing == Framing::kRtu);
        link_ = link.get();
        master_.Attach(std::move(link));
        master_.GetPacing().SetMode(mode);
        return *link_;
    }

    VirtualClock clock_;
    ModbusMaster master_{Pacing(clock_)};
    ScriptedConnector* link_ = nullptr;
};

}  // namespace kavrim::test
