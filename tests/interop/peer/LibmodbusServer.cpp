// SPDX-License-Identifier: GPL-3.0-or-later
#include "interop/peer/LibmodbusServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kavrim::interop {
namespace {

constexpr std::uint32_t kRefusalDrainUs = 10000;

std::string Failure(const char* step) {
    return std::string(step) + ": " + modbus_strerror(errno);
}

}  // namespace

bool LibmodbusServer::Prepare(modbus_t* context, std::string* error) {
    if (context == nullptr) {
        *error = Failure("creating the libmodbus context");
        return false;
    }
    context_.reset(context);
    // Before some refusals (an illegal count, for one) libmodbus sleeps its response time-out
    // to let the rest of a bad request drain. Half a second would eat most of a serial
    // attempt's budget; a short drain keeps refusals prompt and the tests deterministic.
    if (modbus_set_response_timeout(context, 0, kRefusalDrainUs) != 0) {
        *error = Failure("setting the response time-out");
        return false;
    }
    mapping_.reset(modbus_mapping_new_start_address(0, 0, 0, 0, 0, kRegisters, 0, kRegisters));
    if (!mapping_) {
        *error = Failure("creating the register mapping");
        return false;
    }
    if (!stop_.IsValid()) {
        *error = "no pipe for stopping the server";
        return false;
    }
    return true;
}

std::unique_ptr<LibmodbusServer> LibmodbusServer::StartTcp(std::string* error) {
    std::unique_ptr<LibmodbusServer> server(new LibmodbusServer());
    // Port 0: the system picks a free port when libmodbus binds, and getsockname tells which.
    if (!server->Prepare(modbus_new_tcp("127.0.0.1", 0), error)) {
        return nullptr;
    }
    server->listenSocket_ = modbus_tcp_listen(server->context_.get(), 8);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (server->listenSocket_ < 0 ||
        ::getsockname(server->listenSocket_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        *error = Failure("listening");
        return nullptr;
    }
    server->port_ = ntohs(bound.sin_port);
    server->thread_ = std::thread([s = server.get()] { s->ServeTcp(); });
    return server;
}

std::unique_ptr<LibmodbusServer> LibmodbusServer::StartRtu(const std::string& devicePath, int unit,
                                                           std::string* error) {
    std::unique_ptr<LibmodbusServer> server(new LibmodbusServer());
    if (!server->Prepare(modbus_new_rtu(devicePath.c_str(), 115200, 'N', 8, 1), error)) {
        return nullptr;
    }
    if (modbus_set_slave(server->context_.get(), unit) != 0 ||
        modbus_connect(server->context_.get()) != 0) {
        *error = Failure("opening the serial port");
        return nullptr;
    }
    server->rtuConnected_ = true;
    server->thread_ = std::thread([s = server.get()] { s->ServeRtu(); });
    return server;
}

LibmodbusServer::~LibmodbusServer() {
    stop_.Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (rtuConnected_) {
        modbus_close(context_.get());
    }
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
    }
}

bool LibmodbusServer::ServeOne() {
    std::uint8_t request[MODBUS_MAX_ADU_LENGTH];
    const int length = modbus_receive(context_.get(), request);
    if (length < 0) {
        return false;
    }
    if (length == 0) {
        return true;  // a request for another unit: a real server stays silent too
    }
    std::lock_guard<std::mutex> lock(mappingMutex_);
    if (modbus_reply(context_.get(), request, length, mapping_.get()) < 0) {
        return false;
    }
    ++answered_;
    return true;
}

void LibmodbusServer::ServeTcp() {
    std::vector<int> clients;
    for (;;) {
        std::vector<pollfd> fds = {{stop_.ReadFd(), POLLIN, 0}, {listenSocket_, POLLIN, 0}};
        for (const int client : clients) {
            fds.push_back({client, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            break;
        }
        if (fds[1].revents != 0) {
            const int client = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                clients.push_back(client);
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            modbus_set_socket(context_.get(), fds[i].fd);
            if (!ServeOne()) {
                // Closed by the client, or a frame libmodbus cannot take: drop the connection
                // as a real server does.
                ::close(fds[i].fd);
                std::erase(clients, fds[i].fd);
            }
        }
    }
    for (const int client : clients) {
        ::close(client);
    }
    // The context only borrowed the client sockets, and they are closed now.
    modbus_set_socket(context_.get(), -1);
}

void LibmodbusServer::ServeRtu() {
    const int port = modbus_get_socket(context_.get());
    for (;;) {
        pollfd fds[2] = {{stop_.ReadFd(), POLLIN, 0}, {port, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0 || (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return;
        }
        if (!ServeOne()) {
            modbus_flush(context_.get());  // a damaged frame: wait for the next request
        }
    }
}

}  // namespace kavrim::interop
