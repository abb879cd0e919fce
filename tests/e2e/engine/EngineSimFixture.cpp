#include "e2e/engine/EngineSimFixture.h"

#include <fstream>
#include <thread>

namespace kavrim::e2e {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
constexpr std::chrono::milliseconds kTakeSlice{100};

int IntOr(const Json& record, const char* key, int fallback) {
    const auto it = record.find(key);
    return it != record.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string TextOr(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string LinkName(Link link) {
    return link == Link::kTcp ? "Tcp" : "Pty";
}

bool TracedRequest::IsRead(std::uint16_t at) const {
    return kind == "modbus" && function == 4 && address == at;
}

bool TracedRequest::IsWrite(std::uint16_t at) const {
    return kind == "modbus" && (function == 6 || function == 16) && address == at;
}

bool TracedRequest::IsAnyWrite() const {
    return kind == "modbus" && (function == 6 || function == 16);
}

EngineSimFixture::EngineSimFixture() {
    poster.AddWindow(kWindow);
    engine.Subscribe(kWindow, kEngineStateChanged);
    for (int hook = 0; hook < kHookCount; ++hook) {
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
    for (const auto& [key, value] : state.items()) {
        whole[key] = value;
    }
    WriteFile(dir_.File("state.json"), whole.dump());

    options_ = sim::SimOptions{};
    options_.tcpPort = tcpPort;
    options_.servePty = true;
    options_.stateFile = dir_.File("state.json");
    options_.traceFile = dir_.File("trace.jsonl");
    options_.faults = faults;
    sim::SetupFailure failure;
    const std::optional<sim::SimEndpoints> endpoints = sim_.Start(options_, &failure);
    ASSERT_TRUE(endpoints.has_value()) << failure.message;
    endpoints_ = *endpoints;

    LinkSettings settings;
    settings.fastExchange = true;
    if (link == Link::kTcp) {
        settings.type = LinkSettings::kTcp;
        settings.ipv4 = kLoopback;
        settings.tcpPort = endpoints_.tcpPort;
    } else {
        settings.type = LinkSettings::kSerial;
        settings.comDevice = endpoints_.ptyPath;
    }
    if (engine.State() == kEngineLinkClosed) {
        engine.SetLinkSettings(settings);
        engine.SetState(kEngineIdle);
        poster.TryTake(kWindow);  // (0, 1): the settings were applied
    }
}

void EngineSimFixture::StopDetector() {
    sim_.Stop();
}

std::vector<Notification> EngineSimFixture::RunToEnd(const std::function<bool(Engine&)>& start) {
    std::vector<Notification> seen;
    if (!start(engine)) {
        ADD_FAILURE() << "the operation did not start (link state " << engine.LinkState() << ")";
        while (const auto refused = poster.TryTake(kWindow)) {
            seen.push_back(*refused);
        }
        return seen;
    }
    const std::int32_t operation = engine.State();
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        const std::optional<Notification> notification = poster.Take(kWindow, kTakeSlice);
        if (!notification) {
            continue;
        }
        seen.push_back(*notification);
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
    engine.StopOperation();
    std::vector<Notification> seen;
    while (const auto late = poster.TryTake(kWindow)) {
        seen.push_back(*late);
    }
    return seen;
}

std::vector<TracedRequest> EngineSimFixture::Trace() const {
    std::vector<TracedRequest> requests;
    std::ifstream in(options_.traceFile);
    for (std::string line; std::getline(in, line);) {
        const Json record = Json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            ADD_FAILURE() << "unreadable trace line: " << line;
            continue;
        }
        TracedRequest request;
        request.kind = TextOr(record, "kind");
        request.unit = IntOr(record, "unit", -1);
        request.function = IntOr(record, "function", -1);
        request.address = IntOr(record, "address", -1);
        request.count = IntOr(record, "count", -1);
        request.data = TextOr(record, "data");
        request.result = IntOr(record, "result", -1);
        request.text = TextOr(record, "request");
        if (const auto answer = record.find("answer");
            answer != record.end() && answer->is_string()) {
            request.answer = answer->get<std::string>();
        }
        request.closed = record.value("closed", false);
        requests.push_back(request);
    }
    return requests;
}

bool EngineSimFixture::WaitForRequests(
    std::size_t count, const std::function<bool(const TracedRequest&)>& matches) const {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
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
