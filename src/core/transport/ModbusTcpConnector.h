// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/transport/IConnector.h"

namespace kavrim {

// The WiFi link: Modbus TCP to the detector. Sockets connect lazily on first use and again after
// any error; a connect or a send waits at most 5 s, and no longer than until the worker's stop
// event is set.
class ModbusTcpConnector final : public IConnector {
  public:
    static constexpr int kTimeoutMs = 5000;

    ModbusTcpConnector() = default;
    ~ModbusTcpConnector() override;
    ModbusTcpConnector(const ModbusTcpConnector&) = delete;
    ModbusTcpConnector& operator=(const ModbusTcpConnector&) = delete;

    // A detector's address: IPv4 with the first octet most significant, or an IPv6 address in
    // its text form ("::1", "fe80::1%eth0"), which wins when it is set.
    struct Address {
        std::uint32_t ipv4 = 0;
        std::string ipv6;
        bool operator==(const Address&) const = default;
    };

    // Registers (address, port) under unit identifier 1 unless unit 1 already has an endpoint.
    [[nodiscard]] bool AddEndpoint(std::uint32_t ipv4, std::uint16_t port) {
        return AddEndpointForUnit(1, Address{ipv4, {}}, port);
    }
    // The same under any unit identifier; unit 0 answers for every unit without its own.
    [[nodiscard]] bool AddEndpointForUnit(std::uint8_t unit, std::uint32_t ipv4,
                                          std::uint16_t port) {
        return AddEndpointForUnit(unit, Address{ipv4, {}}, port);
    }
    [[nodiscard]] bool AddEndpointForUnit(std::uint8_t unit, const Address& address,
                                          std::uint16_t port);

    void Close() override;
    [[nodiscard]] bool Write(std::uint8_t unit, const std::uint8_t* bytes,
                             std::size_t count) override;
    // Takes what has arrived, without waiting; 0 bytes is a successful read.
    [[nodiscard]] bool Read(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
                            std::size_t& received) override;
    // Discards bytes that have already arrived, so that a late answer cannot pass for the
    // answer to the next request.
    void PurgeInput() override;
    ReadableWait WaitReadable(std::uint8_t unit, std::int64_t timeoutMs) override;
    bool IsSerial() const override { return false; }

    bool IsConnected(std::uint8_t unit) const;

    // "192.168.4.100:502" or "[::1]:5020", for messages and the log.
    static std::string EndpointText(std::uint32_t ipv4, std::uint16_t port);
    static std::string EndpointText(const Address& address, std::uint16_t port);

  private:
    struct Endpoint {
        Address address;
        std::uint16_t port = 0;
        int socket = -1;
    };

    Endpoint* Lookup(std::uint8_t unit) const;
    bool Connect(Endpoint& endpoint);
    // Waits until the socket is ready for `events`, at most the time-out and not past a stop;
    // false when it is not.
    bool WaitReady(int socket, short events) const;
    static void Teardown(Endpoint& endpoint);

    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    std::map<std::uint8_t, Endpoint*> byUnit_;
};

}  // namespace kavrim
