// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP link against a loopback listener made here: lazy connection, the endpoint lookup by
// unit and reconnection after the detector drops the connection.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "core/transport/ModbusTcpConnector.h"

namespace kavrim::test {
namespace {

// Plays the detector on a loopback socket and drives the TCP connector against it within one
// thread. Adding an endpoint just records where a unit can be reached; a write, even one of no
// bytes, makes the connection. The system completes a loopback connect into the listener's queue,
// so a test can write first and accept afterwards. The usual order is therefore AddEndpoint,
// Write, Accept, and then an exchange with the accepted peer.
constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr int kGenerousWaitMs = 5000;

// A listening socket on 127.0.0.1 at a port the system chose.
class LoopbackListener {
  public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port stays 0, which lets the system choose a free one; getsockname then tells which
        // it was. So the tests do not depend on a fixed port being free.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(kLoopback);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no loopback listener";
        }
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::uint16_t Port() const { return port_; }

    // A connect on loopback completes before connect() returns, so a connection that was made
    // is already waiting here.
    bool HasWaitingConnection() const {
        // A listening socket becomes readable when a connection waits to be accepted. The timeout
        // of 0 makes this a look without waiting.
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // The next connection; -1 when none comes within the generous limit.
    int Accept() const {
        // A plain accept would block for good if the connector never connected, so the wait is
        // bounded first. The caller owns the descriptor returned.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kGenerousWaitMs) <= 0) {
            return -1;
        }
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

    // Leaves port_ as it was, so the number can still be used to try a port where nobody listens.
    void Stop() {
        ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// One accepted connection, closed when it goes.
class Peer {
  public:
    // Takes over the descriptor from Accept. It may be -1 after a timeout, which Valid reports.
    explicit Peer(int fd) : fd_(fd) {}
    ~Peer() { Drop(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Valid() const { return fd_ >= 0; }
    void Send(const std::string& bytes) const {
        // MSG_NOSIGNAL turns a send on a broken connection into an error result; otherwise the
        // signal could end the whole test program.
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    std::string Receive(std::size_t count) const {
        std::string bytes;
        // TCP keeps no message borders, so a text may come in pieces. The loop ends early on a
        // timeout, an error or a closed connection and returns what it has.
        while (bytes.size() < count) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kGenerousWaitMs) <= 0) {
                break;
            }
            char buffer[256];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }
    // Plays a detector that hangs up. It may be called before the destructor, which then finds -1
    // and does nothing.
    void Drop() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

bool WriteText(ModbusTcpConnector& link, std::uint8_t unit, const std::string& text) {
    return link.Write(unit, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Makes a single read of at most 64 bytes, which suits the short answers sent here in one piece.
// It uses EXPECT because ASSERT cannot leave a function that returns a value.
std::string ReadWhenReadable(ModbusTcpConnector& link, std::uint8_t unit) {
    EXPECT_EQ(link.WaitReadable(unit, kGenerousWaitMs), ReadableWait::kReadable);
    std::uint8_t buffer[64];
    std::size_t received = 0;
    EXPECT_TRUE(link.Read(unit, buffer, sizeof buffer, received));
    return std::string(reinterpret_cast<const char*>(buffer), received);
}

class TcpConnectorTest : public ::testing::Test {
  protected:
    // Comes before the connector, so the connector closes its connections first when a test ends.
    LoopbackListener listener_;
    ModbusTcpConnector link_;
};

TEST_F(TcpConnectorTest, AddingTheEndpointMakesNoConnection) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));

    EXPECT_FALSE(link_.IsConnected(1));
    EXPECT_FALSE(listener_.HasWaitingConnection());
}

TEST_F(TcpConnectorTest, WritingNothingConnects) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));

    // With a length of 0 the null pointer is accepted, so a caller can test the connection without
    // sending a byte to the detector.
    EXPECT_TRUE(link_.Write(1, nullptr, 0));

    EXPECT_TRUE(link_.IsConnected(1));
    EXPECT_TRUE(listener_.HasWaitingConnection());
}

TEST_F(TcpConnectorTest, BytesTravelBothWays) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    ASSERT_TRUE(WriteText(link_, 1, "request"));
    // The connection and the seven bytes are already waiting here, as the write came first.
    Peer peer(listener_.Accept());
    ASSERT_TRUE(peer.Valid());

    EXPECT_EQ(peer.Receive(7), "request");
    peer.Send("answer");
    EXPECT_EQ(ReadWhenReadable(link_, 1), "answer");
}

TEST_F(TcpConnectorTest, ReadWithNothingArrivedIsAnEmptySuccess) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    std::uint8_t buffer[16];
    std::size_t received = 99;

    // No write came before, and this is still a success with no bytes, not an error.
    EXPECT_TRUE(link_.Read(1, buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);
}

TEST_F(TcpConnectorTest, UnitWithoutEndpointFindsNone) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    std::uint8_t buffer[16];
    std::size_t received = 99;

    // AddEndpoint serves unit 1, so unit 7 finds neither an endpoint of its own nor one for unit
    // 0.
    EXPECT_FALSE(WriteText(link_, 7, "x"));
    EXPECT_FALSE(link_.Read(7, buffer, sizeof buffer, received));

    // A failed read sets the count to 0 as well, so the caller never sees the stale 99.
    EXPECT_EQ(received, 0u);
    EXPECT_FALSE(link_.IsConnected(1));
    EXPECT_FALSE(listener_.HasWaitingConnection());
}

TEST_F(TcpConnectorTest, UnitZeroAnswersForUnitsWithoutTheirOwn) {
    ASSERT_TRUE(link_.AddEndpointForUnit(0, kLoopback, listener_.Port()));

    // Unit 7 has no endpoint of its own, so the one added for unit 0 is used.
    EXPECT_TRUE(WriteText(link_, 7, "seven"));

    Peer peer(listener_.Accept());
    EXPECT_EQ(peer.Receive(5), "seven");
}

TEST_F(TcpConnectorTest, SecondEndpointForUnitOneChangesNothing) {
    LoopbackListener other;
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    // The second call reports success, yet the first endpoint stays in force, as the waiting
    // connection below shows.
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, other.Port()));

    EXPECT_TRUE(link_.Write(1, nullptr, 0));

    EXPECT_TRUE(listener_.HasWaitingConnection());
    EXPECT_FALSE(other.HasWaitingConnection());
}

TEST_F(TcpConnectorTest, RefusedConnectionFailsTheWrite) {
    const std::uint16_t port = listener_.Port();
    listener_.Stop();  // nobody listens there any more
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, port));

    // Adding the endpoint could not notice that nobody listens; the first write tries to connect
    // and so is the one that fails.
    EXPECT_FALSE(WriteText(link_, 1, "x"));
    EXPECT_FALSE(link_.IsConnected(1));
}

TEST_F(TcpConnectorTest, NextWriteAfterTheDetectorDroppedTheConnectionReconnects) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    ASSERT_TRUE(link_.Write(1, nullptr, 0));
    Peer first(listener_.Accept());
    ASSERT_TRUE(first.Valid());

    first.Drop();
    // A send on a connection the other side has closed can succeed while its bytes are lost. A
    // true result is therefore not enough: the text must also arrive at the second peer.
    EXPECT_TRUE(WriteText(link_, 1, "again"));

    Peer second(listener_.Accept());
    ASSERT_TRUE(second.Valid()) << "no new connection after the drop";
    EXPECT_EQ(second.Receive(5), "again");
}

TEST_F(TcpConnectorTest, ReadAfterTheDetectorDroppedTheConnectionFailsAndTheNextWriteReconnects) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    ASSERT_TRUE(link_.Write(1, nullptr, 0));
    Peer first(listener_.Accept());
    first.Drop();
    // A closed connection makes a socket readable too, so this wait ends without any data having
    // come.
    ASSERT_EQ(link_.WaitReadable(1, kGenerousWaitMs), ReadableWait::kReadable);
    std::uint8_t buffer[16];
    std::size_t received = 0;

    // Here the end of the connection is a failure, unlike a quiet line, where Read succeeds with 0
    // bytes.
    EXPECT_FALSE(link_.Read(1, buffer, sizeof buffer, received));
    // The failed read also gives up the old connection, so that the next write makes a new one.
    EXPECT_FALSE(link_.IsConnected(1));

    EXPECT_TRUE(WriteText(link_, 1, "again"));
    Peer second(listener_.Accept());
    EXPECT_EQ(second.Receive(5), "again");
}

TEST_F(TcpConnectorTest, PurgeDiscardsWhatHasArrived) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    ASSERT_TRUE(link_.Write(1, nullptr, 0));
    Peer peer(listener_.Accept());
    peer.Send("late answer");
    // Makes sure the answer has arrived before the purge; otherwise it could come in afterwards
    // and be read below.
    ASSERT_EQ(link_.WaitReadable(1, kGenerousWaitMs), ReadableWait::kReadable);

    link_.PurgeInput();

    std::uint8_t buffer[16];
    std::size_t received = 99;
    EXPECT_TRUE(link_.Read(1, buffer, sizeof buffer, received));
    EXPECT_EQ(received, 0u);
    // The purge throws away the waiting bytes and keeps the connection.
    EXPECT_TRUE(link_.IsConnected(1));
}

TEST_F(TcpConnectorTest, CloseForgetsTheEndpoints) {
    ASSERT_TRUE(link_.AddEndpoint(kLoopback, listener_.Port()));
    ASSERT_TRUE(link_.Write(1, nullptr, 0));

    link_.Close();

    EXPECT_FALSE(link_.IsConnected(1));
    // The listener is still there, so a link that had merely lost its connection would connect
    // again. The write fails because the endpoint itself is gone and has to be added anew.
    EXPECT_FALSE(link_.Write(1, nullptr, 0));
}

}  // namespace
}  // namespace kavrim::test
