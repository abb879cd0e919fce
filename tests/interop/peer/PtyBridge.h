// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "interop/peer/PtyPair.h"
#include "interop/peer/WakePipe.h"

namespace kavrim::interop {

// A null-modem cable made of two pseudo-terminals. libmodbus and our serial connector both open
// a serial port by path and set its modes themselves, and a pseudo-terminal offers a path only
// on its slave side. So each of them gets the slave side of a pair of its own, and a thread
// copies bytes between the two master sides, unchanged and in both directions. Each program
// then owns the modes of its own terminal, and neither can upset the other's.
class PtyBridge {
  public:
    static std::unique_ptr<PtyBridge> Open(std::string* error);
    ~PtyBridge();
    PtyBridge(const PtyBridge&) = delete;
    PtyBridge& operator=(const PtyBridge&) = delete;

    const std::string& PeerPath() const { return peer_->SlavePath(); }
    const std::string& OurPath() const { return ours_->SlavePath(); }

  private:
    PtyBridge() = default;
    void Relay();

    std::unique_ptr<PtyPair> peer_;
    std::unique_ptr<PtyPair> ours_;
    WakePipe stop_;
    std::thread relay_;
};

}  // namespace kavrim::interop
