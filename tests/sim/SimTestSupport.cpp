// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimTestSupport.h"

#include <chrono>
#include <thread>

namespace kavrim::sim::test {

SimOptions TestOptions() {
    SimOptions options;
    options.tcpPort = 0;
    return options;
}

Bytes RawExchange(IConnector& link, const Bytes& request, std::size_t answerBytes) {
    Bytes answer;
    // A failed write gives an empty answer, so callers see it like an answer that did not arrive.
    if (!link.Write(1, request.data(), request.size())) {
        return answer;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerLimitMs);
    while (answer.size() < answerBytes && std::chrono::steady_clock::now() < deadline) {
        // The 50 ms cap lets the loop check the deadline again.
        link.WaitReadable(1, 50);
        std::uint8_t buffer[512];
        std::size_t received = 0;
        // Asking only for the missing bytes leaves anything after them unread: of 600, at most
        // 512, then 88.
        const std::size_t want = std::min(sizeof buffer, answerBytes - answer.size());
        if (!link.Read(1, buffer, want, received)) {
            break;
        }
        answer.insert(answer.end(), buffer, buffer + received);
    }
    return answer;
}

}  // namespace kavrim::sim::test
