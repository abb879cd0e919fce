// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interop/peer/PtyPair.h"
#include "interop/peer/WakePipe.h"

namespace kavrim::interop {

// A bare Modbus peer that keeps every request frame exactly as it came off the wire and answers
// it with exception 2 (illegal data address), so that any client's request can be compared byte
// for byte with another's and no client waits for a time-out. Over TCP it listens on 127.0.0.1;
// over RTU it offers some serial ports (pseudo-terminals), one for each client.
class RawCapturePeer {
  public:
    using Frame = std::vector<std::uint8_t>;

    static std::unique_ptr<RawCapturePeer> StartTcp(std::string* error);
    static std::unique_ptr<RawCapturePeer> StartRtu(int ports, std::string* error);
    ~RawCapturePeer();
    RawCapturePeer(const RawCapturePeer&) = delete;
    RawCapturePeer& operator=(const RawCapturePeer&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::string& DevicePath(int port) const { return ptys_.at(port)->SlavePath(); }

    // The oldest frame not taken yet; false when none came within the limit.
    bool TakeFrame(Frame& frame, std::chrono::milliseconds limit);

  private:
    struct Stream {
        int fd = -1;
        bool owned = false;  // an accepted socket, closed here
        Frame pending;
    };

    explicit RawCapturePeer(bool tcp) : tcp_(tcp) {}
    void Serve();
    // Moves every complete frame out of the stream's pending bytes, answering each.
    void TakeCompleteFrames(Stream& stream);
    std::size_t CompleteFrameLength(const Frame& bytes) const;
    Frame ExceptionAnswer(const Frame& request) const;

    const bool tcp_;
    int listenSocket_ = -1;
    std::uint16_t port_ = 0;
    std::vector<std::unique_ptr<PtyPair>> ptys_;
    std::vector<Stream> streams_;  // used only by the serving thread once it runs

    std::mutex framesMutex_;
    std::condition_variable frameArrived_;
    std::deque<Frame> frames_;

    WakePipe stop_;
    std::thread thread_;
};

}  // namespace kavrim::interop
