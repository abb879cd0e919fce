#pragma once

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "sim/SimThread.h"
#include "ui/app/Settings.h"

namespace kavrim::ui::test {

// A settings folder of the test's own, never the user's.
class TemporarySettings {
  public:
    TemporarySettings();
    ~TemporarySettings();
    std::filesystem::path File() const { return folder_ / "kavrim-setup.ini"; }
    std::unique_ptr<SettingsStore> MakeStore() const;

  private:
    std::filesystem::path folder_;
};

// A stand-in detector in this process, served on loopback TCP.
class SimOnLoopback {
  public:
    SimOnLoopback();
    ~SimOnLoopback();
    std::uint16_t Port() const { return endpoints_.tcpPort; }
    // Settings that reach it with fast exchange.
    LinkSettings Link() const;
    sim::SimThread& Thread() { return thread_; }

  private:
    sim::SimThread thread_;
    sim::SimEndpoints endpoints_;
};

// Processes events until the condition holds or the limit passes; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 10'000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

}  // namespace kavrim::ui::test
