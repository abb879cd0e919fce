// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ModbusPdu.h"

#include "core/modbus/ModbusFrame.h"

namespace kavrim::sim {
namespace {

using modbus::kReadInputRegisters;
using modbus::kWriteMultipleRegisters;
using modbus::kWriteSingleRegister;

// Turns request bytes into a PduRequest, runs that on the register bank and builds the answer
// bytes, with 16-bit words high byte first both ways. ParsePdu() does not fail outright: it
// records the exception in `malformed` and returns what it had read so far. RunPdu() must look at
// that field before anything else, since the address and count may be unset in a malformed
// request. The bank's own exception codes leave by the same path as those found in parsing. The
// word reader does not check bounds, so the length is tested before each use.
std::uint16_t Big16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void PutBig16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

bool RunsPastTheEnd(std::uint16_t address, std::uint16_t count) {
    // Added in 32 bits so the sum cannot wrap: address 0xFFFF with count 1 gives exactly 0x10000
    // and passes, count 2 does not.
    return static_cast<std::uint32_t>(address) + count > 0x10000;
}

}  // namespace

bool PduRequest::IsWrite() const {
    return function == kWriteSingleRegister || function == kWriteMultipleRegisters;
}

PduRequest ParsePdu(std::span<const std::uint8_t> pdu) {
    PduRequest request;
    if (pdu.empty()) {
        // The function code stays 0 here, so the exception answer starts with 0x80.
        request.malformed = kExceptionIllegalFunction;
        return request;
    }
    request.function = pdu[0];
    const bool known = request.function == kReadInputRegisters ||
                       request.function == kWriteSingleRegister ||
                       request.function == kWriteMultipleRegisters;
    if (!known) {
        request.malformed = kExceptionIllegalFunction;
        return request;
    }
    // Each known function needs at least its code, an address and one more word. A shorter request
    // leaves the address unset.
    if (pdu.size() < 5) {
        request.malformed = kExceptionIllegalValue;
        return request;
    }
    request.address = Big16(pdu, 1);
    const std::uint16_t word = Big16(pdu, 3);
    if (request.function == kWriteSingleRegister) {
        request.value = word;
        request.values = {word};
        // The value is already stored when the length turns out wrong; `malformed` is what keeps
        // it from being written.
        if (pdu.size() != 5) {
            request.malformed = kExceptionIllegalValue;
        }
        return request;
    }
    request.count = word;
    if (request.function == kReadInputRegisters) {
        if (pdu.size() != 5 || word < 1 || word > kMaxReadRegisters) {
            request.malformed = kExceptionIllegalValue;
        }
        return request;
    }
    // Function 16: address, count, byte count, then 2 x count data bytes.
    if (pdu.size() < 6 || word < 1 || word > kMaxWriteRegisters || pdu[5] != 2u * word ||
        pdu.size() != 6u + pdu[5]) {
        // The size test comes first in the condition because the byte count at index 5 exists only
        // from 6 bytes on. A write of 2 registers needs a byte count of 4 and 10 bytes in all.
        request.malformed = kExceptionIllegalValue;
        return request;
    }
    for (std::size_t i = 0; i < word; ++i) {
        request.values.push_back(Big16(pdu, 6 + 2 * i));
    }
    return request;
}

PduAnswer ExceptionAnswer(std::uint8_t function, std::uint8_t code) {
    // Function 4 becomes 0x84. The code goes both into the PDU and into `result`, so a caller need
    // not decode the bytes.
    return PduAnswer{{static_cast<std::uint8_t>(function | 0x80), code}, code};
}

PduAnswer RunPdu(RegisterBank& bank, const PduRequest& request) {
    // From here on the address is set, and so is the count or value that the function uses, which
    // the dereferences below rely on.
    if (request.malformed != 0) {
        return ExceptionAnswer(request.function, request.malformed);
    }
    const std::uint16_t address = *request.address;
    if (request.function == kReadInputRegisters) {
        const std::uint16_t count = *request.count;
        std::vector<std::uint16_t> registers;
        // The range is tested first, so the bank is not asked for registers beyond 0xFFFF.
        const std::uint8_t result = RunsPastTheEnd(address, count)
                                        ? kExceptionIllegalAddress
                                        : bank.Read(address, count, registers);
        if (result != 0) {
            return ExceptionAnswer(request.function, result);
        }
        PduAnswer answer;
        // The byte count fits in one byte because parsing limits a read to 125 registers, 250
        // bytes.
        answer.pdu = {request.function, static_cast<std::uint8_t>(2 * count)};
        for (const std::uint16_t value : registers) {
            PutBig16(answer.pdu, value);
        }
        return answer;
    }
    // Function 6 also filled `values`, with one entry, so both kinds of write share this path.
    const auto count = static_cast<std::uint16_t>(request.values.size());
    const std::uint8_t result = RunsPastTheEnd(address, count)
                                    ? kExceptionIllegalAddress
                                    : bank.Write(address, request.values);
    if (result != 0) {
        return ExceptionAnswer(request.function, result);
    }
    PduAnswer answer;
    answer.pdu = {request.function};
    PutBig16(answer.pdu, address);
    // The second word is the written value for function 6 and the number of registers for function
    // 16.
    PutBig16(answer.pdu, request.function == kWriteSingleRegister ? *request.value : count);
    return answer;
}

}  // namespace kavrim::sim
