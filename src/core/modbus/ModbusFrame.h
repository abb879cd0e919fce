// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrim::modbus {

// Function codes the detector speaks.
inline constexpr std::uint8_t kReadInputRegisters = 4;
inline constexpr std::uint8_t kWriteSingleRegister = 6;
inline constexpr std::uint8_t kWriteMultipleRegisters = 16;

// Result codes of a transaction. Any other value is the detector's exception code.
inline constexpr std::uint8_t kResultSuccess = 0;
inline constexpr std::uint8_t kResultIllegalFunction = 1;
inline constexpr std::uint8_t kResultAcknowledge = 5;
inline constexpr std::uint8_t kResultGatewayTargetFailed = 11;
inline constexpr std::uint8_t kResultNoLink = 0x80;
inline constexpr std::uint8_t kResultIoFailure = 0x81;
inline constexpr std::uint8_t kResultNoAnswer = 0xFF;

// How far an answer got through the checks. These codes never leave a transaction.
enum class AnswerCheck : std::uint8_t {
    kComplete = 0,
    kTooShort = 0x83,
    kUnitMismatch = 0x84,
    kWrongLength = 0x85,
    kCountMismatch = 0x86,
    kCrcError = 0x87,
    kUnexpectedFunction = 0x88,
    kAddressMismatch = 0x89,
    kTransactionMismatch = 0x8A,
    kProtocolMismatch = 0x8B,
};

// More bytes may still make the answer complete: keep polling.
inline bool MayGrow(AnswerCheck check) {
    return check == AnswerCheck::kTooShort || check == AnswerCheck::kWrongLength;
}

struct Request {
    std::uint8_t unit = 0;
    std::uint8_t function = 0;
    std::uint16_t address = 0;
    std::uint16_t countOrValue = 0;   // register count for 4 and 16, the value for 6
    std::uint16_t transactionId = 0;  // Modbus TCP only
};

struct AnswerOutcome {
    AnswerCheck check = AnswerCheck::kTooShort;
    // With kComplete: 0 for a normal answer, else the exception code.
    std::uint8_t result = 0;
    std::size_t dataOffset = 0;  // function 4: the register bytes
    std::size_t dataSize = 0;
};

// The standard Modbus RTU CRC-16 (0xA001 reflected, start 0xFFFF).
std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count);

bool IsSupportedFunction(std::uint8_t function);

// Builds the frame into `frame`. `data` is the 16-bit value for function 6 (ignored: the value
// is countOrValue) and 2 x count bytes in wire order for function 16. Returns the expected
// answer length, or 0 for a function code that is not supported.
std::size_t BuildRtuRequest(const Request& request, const std::uint8_t* data,
                            std::vector<std::uint8_t>& frame);
std::size_t BuildTcpRequest(const Request& request, const std::uint8_t* data,
                            std::vector<std::uint8_t>& frame);

AnswerOutcome CheckRtuAnswer(const Request& request, const std::uint8_t* bytes, std::size_t n);
AnswerOutcome CheckTcpAnswer(const Request& request, const std::uint8_t* bytes, std::size_t n);

}  // namespace kavrim::modbus
