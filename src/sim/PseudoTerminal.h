// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kavrim::sim {

// A pseudo-terminal whose slave side plays the detector's serial port. The detector reads and
// writes the master side; the tool opens the slave path like any serial device. The detector
// keeps a slave descriptor of its own open, so that the master never reads EIO (and the line
// keeps its raw settings) while no tool has the port open.
class PseudoTerminal {
  public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair with a raw slave and a non-blocking master. On failure `error` says why.
    bool Open(std::string& error);
    void Close();

    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace kavrim::sim
