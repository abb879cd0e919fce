// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/ModbusFrame.h"

namespace kavrim::modbus {
namespace {

// Builds Modbus requests in serial and TCP framing and checks answers against the request they
// belong to. Both builders share one PDU writer and return the length of a normal answer; the
// checkers stop at the first mismatch and, for a read, point to the register bytes inside the
// caller's buffer. Words go high byte first, except the CRC. Nothing is kept between calls, so the
// checker needs the same Request the builder was given.
void PutBig16(std::vector<std::uint8_t>& frame, std::uint16_t value) {
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

std::uint16_t Big16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// The PDU is the same in both framings except for the data bytes of function 16: RTU sends as
// many as its one-byte count field says, TCP sends all 2 x count.
void AppendPdu(const Request& request, const std::uint8_t* data, bool tcp,
               std::vector<std::uint8_t>& frame) {
    frame.push_back(request.function);
    PutBig16(frame, request.address);
    PutBig16(frame, request.countOrValue);
    if (request.function == kWriteMultipleRegisters) {
        const std::size_t dataBytes = 2u * request.countOrValue;
        const auto byteCount = static_cast<std::uint8_t>(dataBytes & 0xFF);
        frame.push_back(byteCount);
        // For 34 registers both framings send 68 bytes; they part only above 127 registers, where
        // 2 x count no longer fits in one byte.
        const std::size_t sent = tcp ? dataBytes : byteCount;
        if (data != nullptr) {
            frame.insert(frame.end(), data, data + sent);
        } else {
            // Without data the registers are sent as zeros, so the frame still has the length its
            // count announces.
            frame.insert(frame.end(), sent, 0);
        }
    }
}

AnswerOutcome Outcome(AnswerCheck check, std::uint8_t result = 0, std::size_t offset = 0,
                      std::size_t size = 0) {
    return AnswerOutcome{check, result, offset, size};
}

// An exception answer without an exception code would read as success, so a refused write
// would count as written: such a frame is no valid answer.
AnswerOutcome ExceptionOutcome(std::uint8_t code) {
    if (code == kResultSuccess) {
        return Outcome(AnswerCheck::kUnexpectedFunction);
    }
    return Outcome(AnswerCheck::kComplete, code);
}

// Reads two bytes past the covered ones, so callers must have established that at least covered +
// 2 bytes arrived.
bool CrcMatches(const std::uint8_t* bytes, std::size_t covered) {
    const std::uint16_t crc = Crc16(bytes, covered);
    return bytes[covered] == (crc & 0xFF) && bytes[covered + 1] == (crc >> 8);
}

}  // namespace

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The bit about to be shifted out decides whether the polynomial is applied, so it is
            // tested on the value before the shift.
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

bool IsSupportedFunction(std::uint8_t function) {
    return function == kReadInputRegisters || function == kWriteSingleRegister ||
           function == kWriteMultipleRegisters;
}

std::size_t BuildRtuRequest(const Request& request, const std::uint8_t* data,
                            std::vector<std::uint8_t>& frame) {
    // The buffer may be reused between requests; for an unsupported function it is left empty.
    frame.clear();
    if (!IsSupportedFunction(request.function)) {
        return 0;
    }
    frame.push_back(request.unit);
    AppendPdu(request, data, false, frame);
    // The CRC covers the unit and the whole PDU, so it is computed after both are in place. It
    // travels low byte first, unlike the register words.
    const std::uint16_t crc = Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    // A read answer has unit, function, byte count, data and two CRC bytes, so 2 registers give 9.
    // A write answer echoes address and count or value, which makes 8. An exception answer is
    // shorter than either, at 5 bytes.
    return request.function == kReadInputRegisters ? 2u * request.countOrValue + 5 : 8;
}

std::size_t BuildTcpRequest(const Request& request, const std::uint8_t* data,
                            std::vector<std::uint8_t>& frame) {
    frame.clear();
    if (!IsSupportedFunction(request.function)) {
        return 0;
    }
    PutBig16(frame, request.transactionId);
    // The protocol identifier, which is zero for Modbus; CheckTcpAnswer requires the same in the
    // answer.
    PutBig16(frame, 0);
    // Counts the bytes after the length field itself: unit, function, address and count or value
    // make 6. Function 16 adds its count byte and the data, so 2 registers give 11.
    const std::size_t length =
        request.function == kWriteMultipleRegisters ? 2u * request.countOrValue + 7 : 6;
    PutBig16(frame, static_cast<std::uint16_t>(length));
    frame.push_back(request.unit);
    AppendPdu(request, data, true, frame);
    // The seven header bytes replace the serial unit and CRC: a read of 2 registers expects 13
    // bytes, and a write echo is 12.
    return request.function == kReadInputRegisters ? 2u * request.countOrValue + 9 : 12;
}

AnswerOutcome CheckRtuAnswer(const Request& request, const std::uint8_t* bytes, std::size_t n) {
    // The shortest answer is an exception of 5 bytes: unit, function, code and CRC. Past this test
    // the exception branch can read all of them.
    if (n <= 4) {
        return Outcome(AnswerCheck::kTooShort);
    }
    if (bytes[0] != request.unit) {
        return Outcome(AnswerCheck::kUnitMismatch);
    }
    const std::uint8_t function = bytes[1];
    if (function == request.function) {
        if (function == kReadInputRegisters) {
            const std::size_t dataBytes = 2u * request.countOrValue;
            // Length comes before the byte count and the CRC, so a partly received answer yields
            // kWrongLength, which MayGrow accepts as a reason to keep polling. It also keeps the
            // CRC check within the received bytes.
            if (n != dataBytes + 5) {
                return Outcome(AnswerCheck::kWrongLength);
            }
            if (bytes[2] != dataBytes) {
                return Outcome(AnswerCheck::kCountMismatch);
            }
            if (!CrcMatches(bytes, dataBytes + 3)) {
                return Outcome(AnswerCheck::kCrcError);
            }
            return Outcome(AnswerCheck::kComplete, 0, 3, dataBytes);
        }
        if (n != 8) {
            return Outcome(AnswerCheck::kWrongLength);
        }
        if (Big16(bytes + 2) != request.address) {
            return Outcome(AnswerCheck::kAddressMismatch);
        }
        // A single-register write echoes its value, which is deliberately not compared.
        if (function == kWriteMultipleRegisters && Big16(bytes + 4) != request.countOrValue) {
            return Outcome(AnswerCheck::kCountMismatch);
        }
        if (!CrcMatches(bytes, 6)) {
            return Outcome(AnswerCheck::kCrcError);
        }
        return Outcome(AnswerCheck::kComplete);
    }
    // An exception answer carries the request's function with the high bit set: 4 comes back as
    // 0x84, 16 as 0x90.
    if (function == (request.function | 0x80)) {
        if (!CrcMatches(bytes, 3)) {
            return Outcome(AnswerCheck::kCrcError);
        }
        return ExceptionOutcome(bytes[2]);
    }
    return Outcome(AnswerCheck::kUnexpectedFunction);
}

AnswerOutcome CheckTcpAnswer(const Request& request, const std::uint8_t* bytes, std::size_t n) {
    // Nine bytes are the shortest answer: the seven-byte header, the function and an exception
    // code.
    if (n <= 8) {
        return Outcome(AnswerCheck::kTooShort);
    }
    if (Big16(bytes) != request.transactionId) {
        return Outcome(AnswerCheck::kTransactionMismatch);
    }
    if (Big16(bytes + 2) != 0) {
        return Outcome(AnswerCheck::kProtocolMismatch);
    }
    if (bytes[6] != request.unit) {
        return Outcome(AnswerCheck::kUnitMismatch);
    }
    const std::uint16_t length = Big16(bytes + 4);
    const std::uint8_t function = bytes[7];
    if (function == request.function) {
        if (function == kReadInputRegisters) {
            const std::size_t dataBytes = 2u * request.countOrValue;
            // The bytes received and the header's own length must both fit the request: for 2
            // registers, 13 and 7. The header length leaves out the six bytes up to and including
            // itself.
            if (n != dataBytes + 9 || length != dataBytes + 3) {
                return Outcome(AnswerCheck::kWrongLength);
            }
            if (bytes[8] != dataBytes) {
                return Outcome(AnswerCheck::kCountMismatch);
            }
            return Outcome(AnswerCheck::kComplete, 0, 9, dataBytes);
        }
        if (n != 12 || length != 6) {
            return Outcome(AnswerCheck::kWrongLength);
        }
        if (Big16(bytes + 8) != request.address) {
            return Outcome(AnswerCheck::kAddressMismatch);
        }
        // As in the serial check, only function 16 has this word compared; the value echoed by
        // function 6 is let through.
        if (function == kWriteMultipleRegisters && Big16(bytes + 10) != request.countOrValue) {
            return Outcome(AnswerCheck::kCountMismatch);
        }
        return Outcome(AnswerCheck::kComplete);
    }
    if (function == (request.function | 0x80)) {
        // Unit, function and exception code are the three bytes the header must announce.
        if (length != 3) {
            return Outcome(AnswerCheck::kWrongLength);
        }
        return ExceptionOutcome(bytes[8]);
    }
    return Outcome(AnswerCheck::kUnexpectedFunction);
}

}  // namespace kavrim::modbus
