/*
 * Gives a test its own settings folder and its own detector, each set up by a constructor and
 * released by the destructor.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

namespace kavrim::ui::test {

TemporarySettings::TemporarySettings() {
    // The process id separates test programs running side by side, the counter separates objects
    // within one.
    static std::atomic<int> next{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("kavrim-ui-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::filesystem::create_directories(folder_);
}

TemporarySettings::~TemporarySettings() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

std::unique_ptr<SettingsStore> TemporarySettings::MakeStore() const {
    return std::make_unique<SettingsStore>(File());
}

SimOnLoopback::SimOnLoopback() {
    sim::SimOptions options;
    // Port 0 requests a free port; Link() uses the one reported back.
    options.tcpPort = 0;
    options.seed = 1;
    const auto endpoints = thread_.Start(options);
    EXPECT_TRUE(endpoints.has_value());
    if (endpoints) {
        endpoints_ = *endpoints;
    }
}

SimOnLoopback::~SimOnLoopback() {
    thread_.Stop();
}

LinkSettings SimOnLoopback::Link() const {
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = 0x7F000001;
    link.tcpPort = endpoints_.tcpPort;
    link.fastExchange = true;
    return link;
}

}  // namespace kavrim::ui::test
