#include "SimTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kavrim::sim::test {

SimOptions TestOptions() {
    SimOptions options;
    options.tcpPort = 0;
    return options;
}

TempDir::TempDir() {
    std::filesystem::create_directories(KAVRIM_TEST_OUTPUT_DIR);
    std::string pattern = std::string(KAVRIM_TEST_OUTPUT_DIR) + "/sim-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

Bytes RawExchange(IConnector& link, const Bytes& request, std::size_t answerBytes) {
    Bytes answer;
    if (!link.Write(1, request.data(), request.size())) {
        return answer;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerLimitMs);
    while (answer.size() < answerBytes && std::chrono::steady_clock::now() < deadline) {
        link.WaitReadable(1, 50);
        std::uint8_t buffer[512];
        std::size_t received = 0;
        const std::size_t want = std::min(sizeof buffer, answerBytes - answer.size());
        if (!link.Read(1, buffer, want, received)) {
            break;
        }
        answer.insert(answer.end(), buffer, buffer + received);
    }
    return answer;
}

}  // namespace kavrim::sim::test
