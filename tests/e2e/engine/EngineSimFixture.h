// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/QueueMessagePoster.h"
#include "sim/SimThread.h"
#include "support/InProcessSim.h"

namespace kavrim::e2e {

using Json = nlohmann::json;

enum class Link { kTcp, kPty };

std::string LinkName(Link link);

using test::TracedRequest;

// The engine of the tool, exactly as a window uses it, against the stand-in detector running in
// this process. The test's window is subscribed to every notification the engine has.
class EngineSimFixture : public ::testing::Test {
  protected:
    static constexpr WindowId kWindow = 7;
    static constexpr std::int64_t kFixedTime = 1718000000;  // the detector's time stands here
    static constexpr const char* kDevicePassword = "Pa55word";
    // Only against hanging: every wait of these tests ends long before.
    static constexpr std::chrono::seconds kLimit{60};

    EngineSimFixture();
    ~EngineSimFixture() override;

    // Starts the detector with the fixture's state (frozen time, known password, journals of
    // 40 records in rings of 100) and `state` merged over it, and gives the engine the link
    // settings for `link`. `tcpPort` 0 takes any free port.
    void StartDetector(Link link, const Json& state = Json::object(),
                       const sim::FaultOptions& faults = {}, std::uint16_t tcpPort = 0);
    // The detector goes away: its links close and nobody answers any more.
    void StopDetector();
    std::uint16_t TcpPort() const { return sim_.TcpPort(); }

    // Starts an operation and serves its notifications exactly as the main window does (4124 is
    // answered with CompleteOperation) until the engine state returns to idle. Returns every
    // notification the window got, including those the worker posted after its last hook.
    std::vector<Notification> RunToEnd(const std::function<bool(Engine&)>& start);
    // Takes notifications until one with `code` arrives (appending all of them to `seen`);
    // false when none came within the limit.
    bool WaitFor(std::uint32_t code, std::vector<Notification>& seen);
    // Stops the running operation as a page does, then takes what the worker posted before it
    // ended.
    std::vector<Notification> StopAndDrain();

    std::vector<TracedRequest> Trace() const { return sim_.Trace(); }
    // Waits until the detector has been asked `count` times for what `matches`; false when it
    // was not within the limit.
    bool WaitForRequests(std::size_t count,
                         const std::function<bool(const TracedRequest&)>& matches) const;
    void WithDetector(const std::function<void(sim::SimDetector&)>& action);

    QueueMessagePoster poster;
    Engine engine{&poster};

  private:
    test::InProcessSim sim_;
};

// The same, run once over TCP and once over the pseudo-terminal.
class EngineOverLinks : public EngineSimFixture, public ::testing::WithParamInterface<Link> {};

// The worker's notifications in order, without the engine state changes (4024), whose place
// among them depends on which thread is first.
std::vector<std::uint32_t> HookCodes(const std::vector<Notification>& notifications);
// The engine state changes (previous, new) in order.
std::vector<std::pair<std::int64_t, std::int64_t>> StateChanges(
    const std::vector<Notification>& notifications);
std::size_t CountCode(const std::vector<Notification>& notifications, std::uint32_t code);
// `count` times `codes`, one after the other.
std::vector<std::uint32_t> Repeated(std::size_t count, std::vector<std::uint32_t> codes);
std::vector<std::uint32_t> Joined(std::initializer_list<std::vector<std::uint32_t>> parts);

}  // namespace kavrim::e2e
