// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/base/Version.h"
#include "sim/SimInstance.h"
#include "sim/SimOptions.h"

namespace {

// Turns the command line into a running simulator: parse, open the instance, print its addresses,
// run its server until Run returns. The signal handler can reach the server only through this
// pointer, so it is set before the handlers are installed and cleared while the instance still
// exists.
kavrim::sim::SimServer* g_server = nullptr;

extern "C" void OnStopSignal(int) {
    if (g_server != nullptr) {
        g_server->Stop();
    }
}

void InstallSignalHandlers() {
    // The empty braces zero sa_flags, so SA_RESTART is off and a stop signal can interrupt a
    // blocking system call with EINTR.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // By default, writing to a socket or pipe whose reader has gone would end the process;
    // ignored, the write fails with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kavrim::sim;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The build makes the installed manual page with this; it is in no help.
    if (args.size() == 1 && args[0] == "--manpage") {
        kavrim::WriteManPage(std::cout, SimManPage(), std::string(kavrim::ProductVersionText()));
        return kExitOk;
    }
    const ParsedOptions parsed = ParseSimOptions(args);
    if (parsed.help) {
        std::cout << SimHelpText();
        return kExitOk;
    }
    if (parsed.version) {
        std::cout << "kavrim-sim " << kavrim::ProductVersionText() << "\n";
        return kExitOk;
    }
    if (!parsed.options) {
        std::cerr << "kavrim-sim: " << parsed.error << "\n";
        return kExitUsage;
    }
    SimInstance instance;
    if (const auto failure = instance.Open(*parsed.options)) {
        std::cerr << "kavrim-sim: " << failure->message << "\n";
        return failure->exitCode;
    }
    SimServer& server = instance.Server();
    g_server = &server;
    InstallSignalHandlers();
    if (server.TcpPort() != 0) {
        std::cout << "tcp " << server.TcpHost() << ':' << server.TcpPort() << "\n";
    }
    if (!server.PtyPath().empty()) {
        std::cout << "pty " << server.PtyPath() << "\n";
    }
    // std::endl flushes, so a program reading through a pipe gets the address lines and "ready"
    // before Run starts.
    std::cout << "ready" << std::endl;
    server.Run();
    g_server = nullptr;
    return kExitOk;
}
