// SPDX-License-Identifier: GPL-3.0-or-later
// The serial link on a real pseudo-terminal pair made here: the connector opens the slave side,
// the test plays the detector on the master side.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/transport/ModbusComConnector.h"

namespace kavrim::test {
namespace {

// Runs the serial connector through the system's real terminal driver without any hardware. Each
// test has its own terminal pair and connector: it opens the slave path with the connector, then
// sends, receives or hangs up on the master side. After sending, a test calls WaitReadable before
// it reads or purges, because a read that finds nothing succeeds with zero bytes. The wait limit
// is an upper bound that slows a run just when expected bytes fail to come.
constexpr int kGenerousWaitMs = 5000;

// Owns the master descriptor and knows the slave by its path alone, leaving the opening of the
// slave to the connector under test.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test program.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        // The slave can be opened only after grantpt and unlockpt, so both come before its name is
        // handed out. ADD_FAILURE is used because the ASSERT macros return from the function,
        // which a constructor does not allow.
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
        }
        slavePath_ = name;
    }
    ~PseudoTerminal() { CloseMaster(); }
    // A copy would close the same descriptor a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int Master() const { return master_; }
    // Tests call this to play a detector that has gone. The -1 keeps the destructor from closing
    // the descriptor again.
    void CloseMaster() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    void Send(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string Receive(std::size_t count) const {
        std::string bytes;
        // One read may bring just a part, so the loop collects until count is reached. A timeout,
        // an error or the end of the stream returns what came so far, so the comparison in the
        // test fails and does not hang.
        while (bytes.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, kGenerousWaitMs) <= 0) {
                break;
            }
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

  private:
    int master_ = -1;
    std::string slavePath_;
};

class ComConnectorTest : public ::testing::Test {
  protected:
    // Declared before the connector, so it is destroyed after it: the slave side closes while the
    // master still exists.
    PseudoTerminal pty_;
    ModbusComConnector link_;
};

TEST_F(ComConnectorTest, OpenAppliesRaw115200EightNoneOne) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    termios tio{};
    // The master side of a pseudo-terminal reports the settings of its slave side.
    ASSERT_EQ(tcgetattr(pty_.Master(), &tio), 0);

    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B115200));
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
    // CSIZE is a field of several bits, so the whole field is compared with CS8 and not tested for
    // a single bit.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // Each of these would swallow, change or check incoming bytes. ICRNL, for one, turns a 0x0D
    // into 0x0A.
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | INPCK | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // ICANON would hold bytes back until a line ends, and ISIG would turn a byte such as 0x03 into
    // a signal.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
}

TEST_F(ComConnectorTest, ReadWithNothingArrivedIsAnEmptySuccess) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    std::uint8_t buffer[8];
    // Starts at a wrong value, so the check for 0 below shows that Read sets the count itself.
    std::size_t received = 99;

    EXPECT_TRUE(link_.Read(0, buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);
}

TEST_F(ComConnectorTest, BytesTravelBothWaysUnchanged) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    // Bytes a cooked line would change: CR, LF, XON, XOFF, interrupt, end of file, zero.
    const std::string frame("\x01\x04\r\n\x11\x13\x03\x04\x00\xFF", 10);

    ASSERT_TRUE(link_.Write(0, reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()));
    // With output processing left on, the LF in the frame could arrive as CR LF.
    EXPECT_EQ(pty_.Receive(frame.size()), frame);

    pty_.Send(frame);
    ASSERT_EQ(link_.WaitReadable(0, kGenerousWaitMs), ReadableWait::kReadable);
    std::uint8_t buffer[32];
    std::size_t received = 0;
    ASSERT_TRUE(link_.Read(0, buffer, frame.size(), received));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), received), frame);
}

// What a text line reader takes as the bytes come: what is there, nothing when nothing is (the
// port reads 0 then, which is no hang-up), and a failure only when the other side has gone.
TEST_F(ComConnectorTest, ReadArrivedTakesWhatIsThereAndFailsOnlyWhenTheOtherSideHasGone) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    std::uint8_t buffer[256];
    std::size_t received = 99;
    EXPECT_TRUE(link_.ReadArrived(0, buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);

    pty_.Send("@IAID 1\r\n");
    ASSERT_EQ(link_.WaitReadable(0, kGenerousWaitMs), ReadableWait::kReadable);
    ASSERT_TRUE(link_.ReadArrived(0, buffer, sizeof buffer, received));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), received), "@IAID 1\r\n");
    // The first call took everything, so a second one finds nothing and still succeeds.
    EXPECT_TRUE(link_.ReadArrived(0, buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);

    pty_.CloseMaster();
    EXPECT_FALSE(link_.ReadArrived(0, buffer, sizeof buffer, received));
}

TEST_F(ComConnectorTest, PurgeDiscardsWhatHasArrived) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    pty_.Send("late answer");
    // Without this wait the bytes might arrive after the purge, and the read below would find
    // them.
    ASSERT_EQ(link_.WaitReadable(0, kGenerousWaitMs), ReadableWait::kReadable);

    link_.PurgeInput();

    std::uint8_t buffer[16];
    std::size_t received = 99;
    EXPECT_TRUE(link_.Read(0, buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);
}

TEST_F(ComConnectorTest, PortThatDoesNotExistFailsAndLeavesNoHandle) {
    // Port numbers start at 1 and device names at 0, so 12 gives ttyS11. Port 0 has no device and
    // gives an empty path, which Open then refuses.
    EXPECT_EQ(ModbusComConnector::DevicePathForPort(0), "");
    EXPECT_EQ(ModbusComConnector::DevicePathForPort(12), "/dev/ttyS11");

    EXPECT_FALSE(link_.Open(ModbusComConnector::DevicePathForPort(0)));
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_FALSE(link_.Open("/dev/kavrim-no-such-port"));
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_FALSE(link_.Open("/dev/null"));  // exists, but is no serial port
    EXPECT_FALSE(link_.IsOpen());
    // After the failed attempts nothing is open, and a write reports that through its result.
    EXPECT_FALSE(link_.Write(0, reinterpret_cast<const std::uint8_t*>("x"), 1));
}

TEST_F(ComConnectorTest, OpenWhileOpenFailsAndKeepsTheFirstPort) {
    PseudoTerminal other;
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));

    EXPECT_FALSE(link_.Open(other.SlavePath()));

    EXPECT_TRUE(link_.IsOpen());
    // The bytes come out at the first terminal, so the refused second Open did not disturb the
    // link in use.
    ASSERT_TRUE(link_.Write(0, reinterpret_cast<const std::uint8_t*>("ok"), 2));
    EXPECT_EQ(pty_.Receive(2), "ok");
}

TEST_F(ComConnectorTest, ClosedPortOpensAgain) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    link_.Close();
    EXPECT_FALSE(link_.IsOpen());

    // This would fail if Close left the port held, since an open port is closed to a second user.
    EXPECT_TRUE(link_.Open(pty_.SlavePath()));
}

TEST_F(ComConnectorTest, NobodyElseMayOpenThePortMeanwhile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the administrator may open an exclusive terminal anyway";
    }
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));

    ModbusComConnector intruder;
    // Exclusive use belongs to the terminal and not to the process, so a second connector in this
    // same program is refused too.
    EXPECT_FALSE(intruder.Open(pty_.SlavePath()));
}

TEST_F(ComConnectorTest, ReadFailsWhenTheOtherSideHasGone) {
    ASSERT_TRUE(link_.Open(pty_.SlavePath()));
    pty_.CloseMaster();
    std::uint8_t buffer[8];
    std::size_t received = 0;

    // No bytes is a success while the line stands and a failure once it is gone; callers rely on
    // this to notice a lost device.
    EXPECT_FALSE(link_.Read(0, buffer, sizeof buffer, received));
}

}  // namespace
}  // namespace kavrim::test
