// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/engine/EngineSimFixture.h"

#include <thread>

namespace kavrim::e2e {
namespace {

// The longest single wait for a notification. Short slices let the loops look at their deadline
// again while the queue stays empty.
constexpr std::chrono::milliseconds kTakeSlice{100};

}  // namespace

// Becomes part of the test names, where googletest accepts only letters, digits and underscores.
std::string LinkName(Link link) {
    return link == Link::kTcp ? "Tcp" : "Pty";
}

EngineSimFixture::EngineSimFixture() {
    poster.AddWindow(kWindow);
    engine.Subscribe(kWindow, kEngineStateChanged);
    for (const Hook hook : kHooks) {
        engine.Subscribe(kWindow, HookCode(hook));
    }
    engine.SetPasswords({kDevicePassword, "", ""});
}

EngineSimFixture::~EngineSimFixture() {
    // The worker and the link go before the detector does.
    engine.StopOperation();
    engine.CloseLink();
    sim_.Stop();
}

void EngineSimFixture::StartDetector(Link link, const Json& state, const sim::FaultOptions& faults,
                                     std::uint16_t tcpPort) {
    Json whole = {
        {"fixed_time", kFixedTime},
        {"device_password", kDevicePassword},
        {"event_journal", {{"capacity", 100}, {"records", 40}}},
        {"measurement_journal", {{"capacity", 100}, {"records", 40}}},
    };
    // The merge works on top-level keys, and a given key replaces the whole default. An
    // "event_journal" with "oldest" and "write" thus loses the default "records": 40 instead of
    // mixing with it.
    for (const auto& [key, value] : state.items()) {
        whole[key] = value;
    }
    test::WriteFile(sim_.StateFile(), whole.dump());

    sim::SimOptions options = test::InProcessSim::DefaultOptions();
    options.tcpPort = tcpPort;
    options.servePty = true;
    options.seed.reset();  // the state file's
    options.stateFile = sim_.StateFile();
    options.faults = faults;
    std::string failure;
    ASSERT_TRUE(sim_.Start(options, &failure)) << failure;

    const LinkSettings settings = link == Link::kTcp ? sim_.TcpLink() : sim_.PtyLink();
    // Applies to the first start only. When a test starts the detector again, the engine keeps its
    // earlier settings, so the detector must come back on the same port to be found.
    if (engine.State() == kEngineLinkClosed) {
        engine.SetLinkSettings(settings);
        engine.SetState(kEngineIdle);
        // Taken out of the queue here so that the lists a test compares begin with its own
        // operation.
        poster.TryTake(kWindow);  // (0, 1): the settings were applied
    }
}

void EngineSimFixture::StopDetector() {
    sim_.Stop();
}

std::vector<Notification> EngineSimFixture::RunToEnd(const std::function<bool(Engine&)>& start) {
    std::vector<Notification> seen;
    // A refused start is a test failure, but whatever is already queued is still returned, so the
    // caller can go on with its checks.
    if (!start(engine)) {
        ADD_FAILURE() << "the operation did not start (link state " << engine.LinkState() << ")";
        while (const auto refused = poster.TryTake(kWindow)) {
            seen.push_back(*refused);
        }
        return seen;
    }
    // Read right after the start, while the engine is still in the operation's state. For a device
    // write this is 10, and the end is then recognised by the change (10, 1).
    const std::int32_t operation = engine.State();
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        const std::optional<Notification> notification = poster.Take(kWindow, kTakeSlice);
        if (!notification) {
            continue;
        }
        seen.push_back(*notification);
        // The end of the sequence is not yet the end of the operation: the loop goes on until the
        // change to idle has been seen.
        if (notification->code == kSequenceEnded) {
            engine.CompleteOperation();
        }
        ended = notification->code == kEngineStateChanged &&
                notification->wparam == static_cast<std::uint64_t>(operation) &&
                notification->lparam == kEngineIdle;
    }
    EXPECT_TRUE(ended) << "operation " << operation << " did not end";
    // Joins the worker, which has ended its sequence, so that all it posted is queued.
    engine.StopOperation();
    while (const auto late = poster.TryTake(kWindow)) {
        seen.push_back(*late);
    }
    return seen;
}

// The match itself is appended too, and on a timeout `seen` still holds what did arrive. Unlike
// RunToEnd this never calls CompleteOperation, so the operation is left for the caller to finish
// or stop.
bool EngineSimFixture::WaitFor(std::uint32_t code, std::vector<Notification>& seen) {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<Notification> notification = poster.Take(kWindow, kTakeSlice);
        if (notification) {
            seen.push_back(*notification);
            if (notification->code == code) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Notification> EngineSimFixture::StopAndDrain() {
    // Stopping comes first: once the worker is joined it posts nothing more, and one pass empties
    // the queue for good.
    engine.StopOperation();
    std::vector<Notification> seen;
    while (const auto late = poster.TryTake(kWindow)) {
        seen.push_back(*late);
    }
    return seen;
}

bool EngineSimFixture::WaitForRequests(
    std::size_t count, const std::function<bool(const TracedRequest&)>& matches) const {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Counted afresh over the whole trace in each round, so requests from before the call
        // count as well.
        std::size_t seen = 0;
        for (const TracedRequest& request : Trace()) {
            seen += matches(request) ? 1 : 0;
        }
        if (seen >= count) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void EngineSimFixture::WithDetector(const std::function<void(sim::SimDetector&)>& action) {
    // An action that did not run fails the test, so checks placed inside it cannot be skipped
    // unnoticed.
    ASSERT_TRUE(sim_.WithDetector(action));
}

std::vector<std::uint32_t> HookCodes(const std::vector<Notification>& notifications) {
    std::vector<std::uint32_t> codes;
    for (const Notification& notification : notifications) {
        if (notification.code != kEngineStateChanged) {
            codes.push_back(notification.code);
        }
    }
    return codes;
}

std::vector<std::pair<std::int64_t, std::int64_t>> StateChanges(
    const std::vector<Notification>& notifications) {
    std::vector<std::pair<std::int64_t, std::int64_t>> changes;
    for (const Notification& notification : notifications) {
        if (notification.code == kEngineStateChanged) {
            changes.emplace_back(static_cast<std::int64_t>(notification.wparam),
                                 notification.lparam);
        }
    }
    return changes;
}

std::size_t CountCode(const std::vector<Notification>& notifications, std::uint32_t code) {
    std::size_t count = 0;
    for (const Notification& notification : notifications) {
        count += notification.code == code ? 1 : 0;
    }
    return count;
}

// A count of 0 gives an empty list, and a count of 2 with {a, b} gives a, b, a, b.
std::vector<std::uint32_t> Repeated(std::size_t count, std::vector<std::uint32_t> codes) {
    std::vector<std::uint32_t> repeated;
    for (std::size_t i = 0; i < count; ++i) {
        repeated.insert(repeated.end(), codes.begin(), codes.end());
    }
    return repeated;
}

std::vector<std::uint32_t> Joined(std::initializer_list<std::vector<std::uint32_t>> parts) {
    std::vector<std::uint32_t> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

}  // namespace kavrim::e2e
