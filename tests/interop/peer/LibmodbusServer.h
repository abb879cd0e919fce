// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <modbus.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "interop/peer/WakePipe.h"

namespace kavrim::interop {

// An independent Modbus server: libmodbus answering from a register mapping on a thread of its
// own until it is destroyed. Over TCP it listens on 127.0.0.1 at a port the system chooses and
// serves any number of clients; over RTU it serves the serial port at a path as one unit.
class LibmodbusServer {
  public:
    // Input registers (function 4) and holding registers (functions 6 and 16) both cover
    // 0 .. kRegisters - 1; everything beyond is an illegal data address.
    static constexpr int kRegisters = 0x1000;

    static std::unique_ptr<LibmodbusServer> StartTcp(std::string* error);
    static std::unique_ptr<LibmodbusServer> StartRtu(const std::string& devicePath, int unit,
                                                     std::string* error);
    ~LibmodbusServer();
    LibmodbusServer(const LibmodbusServer&) = delete;
    LibmodbusServer& operator=(const LibmodbusServer&) = delete;

    // The TCP port; 0 over RTU.
    std::uint16_t Port() const { return port_; }
    // Requests answered so far, exceptions included.
    long Answered() const { return answered_.load(); }

    // Runs `use` on the mapping while no request is being served.
    template <typename Use>
    auto WithMapping(Use use) {
        std::lock_guard<std::mutex> lock(mappingMutex_);
        return use(*mapping_);
    }

  private:
    struct ContextDeleter {
        void operator()(modbus_t* context) const { modbus_free(context); }
    };
    struct MappingDeleter {
        void operator()(modbus_mapping_t* mapping) const { modbus_mapping_free(mapping); }
    };

    LibmodbusServer() = default;
    bool Prepare(modbus_t* context, std::string* error);
    void ServeTcp();
    void ServeRtu();
    // Reads one request from the context's current descriptor and answers it; false when the
    // descriptor gave an error or was closed.
    bool ServeOne();

    std::unique_ptr<modbus_t, ContextDeleter> context_;
    std::unique_ptr<modbus_mapping_t, MappingDeleter> mapping_;
    std::mutex mappingMutex_;
    int listenSocket_ = -1;
    bool rtuConnected_ = false;
    std::uint16_t port_ = 0;
    std::atomic<long> answered_{0};
    WakePipe stop_;
    std::thread thread_;
};

}  // namespace kavrim::interop
