// SPDX-License-Identifier: GPL-3.0-or-later
// Our request frames against libmodbus's own client: both send the same requests to a bare peer
// that keeps the bytes exactly as they arrived, and every byte must agree (the MBAP header and
// the RTU CRC included). Only the TCP transaction identifier is each client's own business.
#include <gtest/gtest.h>
#include <modbus.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Pacing.h"
#include "core/modbus/ModbusFrame.h"
#include "core/modbus/ModbusMaster.h"
#include "interop/LibmodbusPeerTest.h"
#include "interop/peer/RawCapturePeer.h"

namespace kavrim::interop {
namespace {

using Frame = RawCapturePeer::Frame;

constexpr std::chrono::seconds kFrameWaitLimit{10};
constexpr std::uint8_t kIllegalDataAddress = 2;

struct RequestCase {
    std::uint8_t unit;
    std::uint8_t function;
    std::uint16_t address;
    std::uint16_t countOrValue;
};

std::string Hex(const Frame& frame) {
    std::string text;
    char byte[4];
    for (const std::uint8_t b : frame) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    return text;
}

// The registers a write-multiple case sends; distinct per address so a shifted frame shows.
std::vector<std::uint16_t> WriteValues(const RequestCase& c) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < c.countOrValue; ++i) {
        values.push_back(InputPattern(c.address + i));
    }
    return values;
}

// The same request made with libmodbus's client calls; -1 and an errno, as the peer refuses.
int LibmodbusRequest(modbus_t* client, const RequestCase& c) {
    switch (c.function) {
        case modbus::kReadInputRegisters: {
            std::vector<std::uint16_t> registers(c.countOrValue);
            return modbus_read_input_registers(client, c.address, c.countOrValue, registers.data());
        }
        case modbus::kWriteSingleRegister:
            return modbus_write_register(client, c.address, c.countOrValue);
        default: {
            const std::vector<std::uint16_t> values = WriteValues(c);
            return modbus_write_registers(client, c.address, c.countOrValue, values.data());
        }
    }
}

class RequestFramingTest : public ::testing::TestWithParam<Framing> {
  protected:
    void SetUp() override {
        std::string error;
        const bool tcp = GetParam() == Framing::kTcp;
        peer_ = tcp ? RawCapturePeer::StartTcp(&error) : RawCapturePeer::StartRtu(2, &error);
        ASSERT_NE(peer_, nullptr) << error;
        client_.reset(tcp ? modbus_new_tcp("127.0.0.1", peer_->Port())
                          : modbus_new_rtu(peer_->DevicePath(0).c_str(), 115200, 'N', 8, 1));
        ASSERT_NE(client_, nullptr);
        ASSERT_EQ(modbus_connect(client_.get()), 0) << modbus_strerror(errno);
        connected_ = true;
        ASSERT_TRUE(tcp ? master_.OpenTcp(kLoopback, peer_->Port())
                        : master_.OpenSerial(peer_->DevicePath(1)));
        master_.SetObserver(&sent_);
    }

    void TearDown() override {
        master_.Close();
        if (connected_) {
            modbus_close(client_.get());
        }
    }

    // The TCP transaction identifier counts each client's own requests; blank it.
    Frame Normalised(Frame frame) const {
        if (GetParam() == Framing::kTcp && frame.size() >= 2) {
            frame[0] = frame[1] = 0;
        }
        return frame;
    }

    struct ClientDeleter {
        void operator()(modbus_t* context) const { modbus_free(context); }
    };

    std::unique_ptr<RawCapturePeer> peer_;
    std::unique_ptr<modbus_t, ClientDeleter> client_;
    bool connected_ = false;
    SentFrames sent_;
    ModbusMaster master_{Pacing(SteadyClock::Instance(), PacingMode::kFast)};
};

TEST_P(RequestFramingTest, OurRequestsAreByteForByteThoseOfLibmodbus) {
    // Addresses and values with line ends and flow-control characters in them, units from the
    // first to the last, and the largest counts each function allows.
    const std::vector<RequestCase> cases = {
        {1, modbus::kReadInputRegisters, 0x0000, 1},
        {17, modbus::kReadInputRegisters, 0x3116, 8},
        {247, modbus::kReadInputRegisters, 0x0D0A, 125},
        {1, modbus::kWriteSingleRegister, 0x2007, 17},
        {17, modbus::kWriteSingleRegister, 0x090E, 0xFFFF},
        {247, modbus::kWriteSingleRegister, 0x1113, 0x0D0A},
        {1, modbus::kWriteMultipleRegisters, 0x0200, 1},
        {17, modbus::kWriteMultipleRegisters, 0x0800, 2},
        {247, modbus::kWriteMultipleRegisters, 0x1113, 123},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int{c.unit} << ", function "
                                        << int{c.function} << ", address " << c.address);
        ASSERT_EQ(modbus_set_slave(client_.get(), c.unit), 0);
        errno = 0;
        EXPECT_EQ(LibmodbusRequest(client_.get(), c), -1);
        EXPECT_EQ(errno, EMBXILADD) << "libmodbus takes the peer's exception answer";
        Frame theirs;
        ASSERT_TRUE(peer_->TakeFrame(theirs, kFrameWaitLimit)) << "libmodbus sent nothing";

        sent_.frames.clear();
        const std::vector<std::uint8_t> data = c.function == modbus::kWriteMultipleRegisters
                                                   ? WireBytes(WriteValues(c))
                                                   : std::vector<std::uint8_t>{};
        EXPECT_EQ(master_.Transact(c.unit, c.function, c.address, c.countOrValue, data.data(),
                                   nullptr, false),
                  kIllegalDataAddress);
        Frame ours;
        ASSERT_TRUE(peer_->TakeFrame(ours, kFrameWaitLimit)) << "our master sent nothing";
        ASSERT_EQ(sent_.frames.size(), 1u);
        EXPECT_EQ(Hex(sent_.frames.front()), Hex(ours)) << "the observer saw what went out";

        EXPECT_EQ(Hex(Normalised(ours)), Hex(Normalised(theirs)));
    }
}

INSTANTIATE_TEST_SUITE_P(Framings, RequestFramingTest,
                         testing::Values(Framing::kTcp, Framing::kRtu), FramingName);

}  // namespace
}  // namespace kavrim::interop
