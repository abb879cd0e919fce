// SPDX-License-Identifier: GPL-3.0-or-later
// The service history and a full event journal of 12288 records on kavrim-sim in this process.
// First over a pseudo-terminal paced at 115200 baud: the whole read, which the history
// archives, then 100 records more logged by the detector and the read of only those (kavrim-cli
// journal events --new), as a ratio of the two times (goal <= 0.05). Then over TCP, with the
// history recorder beside the engine as the programs run it: the longest time the recorder
// held the window thread while the journal was read and archived, as a ratio to 20 ms (goal
// < 1), beside the time the writer thread took to archive it. Reports; does not judge.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchLayout.h"
#include "JournalSim.h"
#include "core/engine/Engine.h"
#include "core/engine/QueueMessagePoster.h"
#include "core/history/HistoryContinuations.h"
#include "core/history/HistoryRecorder.h"
#include "sim/SimDetector.h"

namespace {

using namespace kavrim;
using BenchClock = std::chrono::steady_clock;

constexpr std::uint32_t kBaud = 115200;
constexpr int kNewRecords = 100;
constexpr double kGoalNewRatio = 0.05;
constexpr double kBlockBudgetSeconds = 0.020;
constexpr WindowId kWindow = 1;

double Seconds(BenchClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Times every call of the recorder on the window thread: the operation starts and the
// notifications.
class TimedRecorder final : public OperationObserver {
  public:
    TimedRecorder(Engine& engine, HistoryRecorder& recorder) : recorder_(recorder) {
        engine.SetOperationObserver(this);
    }
    void OnOperationStarting(Operation operation) override {
        Time([&] { recorder_.OnOperationStarting(operation); });
    }
    void OnOperationStarted(Operation operation, bool started) override {
        Time([&] { recorder_.OnOperationStarted(operation, started); });
    }
    void OnNotification(const Notification& notification) {
        Time([&] { recorder_.OnNotification(notification); });
    }
    double Longest() const { return longest_; }

  private:
    template <typename Call>
    void Time(Call call) {
        const auto start = BenchClock::now();
        call();
        longest_ = std::max(longest_, Seconds(BenchClock::now() - start));
    }
    HistoryRecorder& recorder_;
    double longest_ = 0;
};

// The engine as kavrim-cli drives it, with the history beside it.
struct Session {
    explicit Session(const std::filesystem::path& file)
        : writer(
              file,
              [](const std::string& message) { std::printf("  warning: %s\n", message.c_str()); }),
          recorder(engine, writer),
          timed(engine, recorder) {
        poster.AddWindow(kWindow);
        engine.Subscribe(kWindow, kEngineStateChanged);
        for (const Hook hook : kHooks) {
            engine.Subscribe(kWindow, HookCode(hook));
        }
    }
    ~Session() {
        engine.StopOperation();
        engine.CloseLink();
        engine.SetOperationObserver(nullptr);
    }

    // The link opened (connected over TCP) and the engine idle, as kavrim-cli starts.
    bool Open(const LinkSettings& link) {
        engine.SetLinkSettings(link);
        if (!engine.ProbeLink()) {
            return false;
        }
        engine.SetState(kEngineIdle);
        while (poster.TryTake(kWindow)) {
        }
        return true;
    }

    // One journal read to its end; its wall time, or a negative one when it failed.
    double Read(const JournalReadRequest& request) {
        const auto start = BenchClock::now();
        if (!engine.ReadEventJournal(request)) {
            return -1;
        }
        for (;;) {
            const auto notification = poster.Take(kWindow, std::chrono::milliseconds(100));
            if (!notification) {
                continue;
            }
            timed.OnNotification(*notification);
            if (notification->code == kSequenceEnded) {
                engine.CompleteOperation();
            }
            if (notification->code == kEngineStateChanged && notification->lparam == kEngineIdle) {
                const double seconds = Seconds(BenchClock::now() - start);
                return engine.LinkState() == kLinkReady ? seconds : -1;
            }
        }
    }

    QueueMessagePoster poster;
    Engine engine{&poster};
    HistoryWriter writer;
    HistoryRecorder recorder;
    TimedRecorder timed;
};

LinkSettings SerialLink(const std::string& path) {
    LinkSettings link;
    link.type = LinkSettings::kSerial;
    link.comDevice = path;
    link.fastExchange = true;
    return link;
}

LinkSettings TcpLink(std::uint16_t port) {
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = 0x7F000001;
    link.tcpPort = port;
    link.fastExchange = true;
    return link;
}

bool LogEvents(bench::JournalSim& sim, int count) {
    bool ok = true;
    sim.WithDetector([&](sim::SimDetector& detector) {
        for (int i = 0; i < count; ++i) {
            const ModbusJournalRecord record{static_cast<std::uint32_t>(1718001000 + i), 3,
                                             static_cast<std::uint32_t>(i), 0};
            ok = ok && detector.Model().EventJournal().Append(EncodeJournalRecord(record));
        }
    });
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::bench::StartBenchmark("bench_history_journal", argc, argv, 2);
    char pattern[] = "/tmp/bench_history.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "bench_history_journal: no temporary folder\n");
        return 2;
    }
    const std::filesystem::path folder = pattern;

    // 1. --new over the paced pseudo-terminal.
    bench::JournalSim serialSim;
    std::string error;
    bench::JournalSimSetup setup;
    setup.pty = true;
    setup.ptyPace.baud = kBaud;
    if (!serialSim.Start(error, setup)) {
        std::fprintf(stderr, "bench_history_journal: kavrim-sim does not start: %s\n",
                     error.c_str());
        return 2;
    }
    std::printf(
        "Event journal of %u records (a full ring) over a pseudo-terminal paced at %u "
        "baud\n\n",
        bench::kJournalRecords, kBaud);
    double whole = 0;
    double fresh = 0;
    {
        Session session(folder / "serial.sqlite");
        if (!session.Open(SerialLink(serialSim.PtyPath()))) {
            std::printf("  warning: the pseudo-terminal does not open\n");
        }
        JournalReadRequest request;
        request.readSerialNumber = true;
        whole = session.Read(request);
        session.writer.Flush();
        if (!LogEvents(serialSim, kNewRecords)) {
            std::printf("  warning: the detector did not log the new records\n");
        }
        std::string openError;
        if (auto history = ServiceHistory::Open(session.writer.File(), openError)) {
            request.continuations = JournalContinuations(*history, HistoryJournal::kEvents);
        }
        fresh = session.Read(request);
        session.writer.Flush();
        const auto addition = session.recorder.LastJournalAddition();
        std::printf("%-44s %10.3f s\n", "whole read (archived)", whole);
        std::printf("%-44s %10.3f s  (%zu new records)\n", "--new after 100 records logged", fresh,
                    addition ? addition->events.size() : 0);
    }
    if (whole > 0 && fresh > 0) {
        std::printf("ratio --new / whole: %.4f (goal <= %.2f)\n", fresh / whole, kGoalNewRatio);
        std::printf(
            "result: bench_history_journal | --new/whole read, 115200 baud | %.3g | one "
            "run | - | <= %.2f\n\n",
            fresh / whole, kGoalNewRatio);
    } else {
        std::printf("  warning: a read failed; no ratio\n\n");
    }

    // 2. The window thread while a whole journal is read over TCP and archived.
    bench::JournalSim tcpSim;
    if (!tcpSim.Start(error)) {
        std::fprintf(stderr, "bench_history_journal: kavrim-sim does not start: %s\n",
                     error.c_str());
        return 2;
    }
    {
        Session session(folder / "tcp.sqlite");
        if (!session.Open(TcpLink(tcpSim.Port()))) {
            std::printf("  warning: the detector cannot be reached\n");
        }
        JournalReadRequest request;
        request.readSerialNumber = true;
        const double read = session.Read(request);
        const auto start = BenchClock::now();
        session.writer.Flush();
        const double archived = Seconds(BenchClock::now() - start);
        std::printf(
            "Event journal of %u records over TCP: read %.3f s; the writer thread still "
            "archiving it for %.3f s after the read\n",
            bench::kJournalRecords, read, archived);
        std::printf(
            "longest block of the window thread by the recorder: %.3f ms = %.3f of the "
            "20 ms budget (goal < 1)\n",
            session.timed.Longest() * 1000, session.timed.Longest() / kBlockBudgetSeconds);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
