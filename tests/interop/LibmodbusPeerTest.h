// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/Pacing.h"
#include "core/modbus/LinkObserver.h"
#include "core/modbus/ModbusMaster.h"
#include "interop/peer/LibmodbusServer.h"
#include "interop/peer/PtyBridge.h"

namespace kavrim::interop {

enum class Framing { kTcp, kRtu };

inline const char* NameOf(Framing framing) {
    return framing == Framing::kTcp ? "Tcp" : "Rtu";
}

inline std::string FramingName(const ::testing::TestParamInfo<Framing>& info) {
    return NameOf(info.param);
}

inline void PrintTo(Framing framing, std::ostream* out) {
    *out << NameOf(framing);
}

inline constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
// Over TCP the detector is unit 1; over RTU a unit other than 1 shows that the unit is taken
// from the request and not assumed.
inline constexpr std::uint8_t kTcpUnit = 1;
inline constexpr std::uint8_t kRtuUnit = 17;

// Keeps every block the master writes.
class SentFrames final : public LinkObserver {
  public:
    void OnSent(LinkFraming, const std::uint8_t* bytes, std::size_t count) override {
        frames.emplace_back(bytes, bytes + count);
    }
    void OnReceived(LinkFraming, const std::uint8_t*, std::size_t) override {}

    std::vector<std::vector<std::uint8_t>> frames;
};

// A register value for every address that is unlike its neighbours and, across the mapping,
// puts every byte value on the wire, the terminal control bytes among them.
inline std::uint16_t InputPattern(int address) {
    return static_cast<std::uint16_t>(address * 40503 + 0x0D11);
}

// Our master, with fast pacing, against a libmodbus server over loopback TCP or over a
// pseudo-terminal cable; the server's input registers hold InputPattern, its holding registers
// start at 0.
class LibmodbusPeerTest : public ::testing::TestWithParam<Framing> {
  protected:
    void SetUp() override {
        std::string error;
        if (GetParam() == Framing::kTcp) {
            server_ = LibmodbusServer::StartTcp(&error);
            ASSERT_NE(server_, nullptr) << error;
            ASSERT_TRUE(master_.OpenTcp(kLoopback, server_->Port()));
        } else {
            bridge_ = PtyBridge::Open(&error);
            ASSERT_NE(bridge_, nullptr) << error;
            server_ = LibmodbusServer::StartRtu(bridge_->PeerPath(), kRtuUnit, &error);
            ASSERT_NE(server_, nullptr) << error;
            ASSERT_TRUE(master_.OpenSerial(bridge_->OurPath()));
        }
        server_->WithMapping([](modbus_mapping_t& mapping) {
            for (int address = 0; address < mapping.nb_input_registers; ++address) {
                mapping.tab_input_registers[address] = InputPattern(address);
            }
        });
        master_.SetObserver(&sent_);
    }

    void TearDown() override { master_.Close(); }

    std::uint8_t Unit() const { return GetParam() == Framing::kTcp ? kTcpUnit : kRtuUnit; }

    void SetInputRegisters(int address, const std::vector<std::uint16_t>& values) {
        server_->WithMapping([&](modbus_mapping_t& mapping) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                mapping.tab_input_registers[address + static_cast<int>(i)] = values[i];
            }
        });
    }

    std::vector<std::uint16_t> HoldingRegisters(int address, int count) {
        return server_->WithMapping([&](const modbus_mapping_t& mapping) {
            return std::vector<std::uint16_t>(mapping.tab_registers + address,
                                              mapping.tab_registers + address + count);
        });
    }

    // Members go in reverse: the master closes before the server stops and the cable goes.
    std::unique_ptr<PtyBridge> bridge_;
    std::unique_ptr<LibmodbusServer> server_;
    SentFrames sent_;
    ModbusMaster master_{Pacing(SteadyClock::Instance(), PacingMode::kFast)};
};

// Register values as the bytes of a frame: each register high byte first.
inline std::vector<std::uint8_t> WireBytes(const std::vector<std::uint16_t>& registers) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t value : registers) {
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

}  // namespace kavrim::interop
