// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

namespace kavrim::interop {

// One pseudo-terminal: the master side as a descriptor (it has no path) and the slave side as a
// path that a program opens like a serial port. The pair keeps a descriptor of its own on the
// slave side, in raw mode, so that the master never reads a hang-up while the program at the
// slave side closes and opens again, and nothing is echoed before that program sets its modes.
class PtyPair {
  public:
    static std::unique_ptr<PtyPair> Open(std::string* error);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Non-blocking.
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

  private:
    PtyPair() = default;

    int master_ = -1;
    int heldSlave_ = -1;
    std::string slavePath_;
};

// Writes every byte to a non-blocking descriptor, waiting for room up to a generous limit.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t count);

}  // namespace kavrim::interop
