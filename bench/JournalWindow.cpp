// SPDX-License-Identifier: GPL-3.0-or-later
// A full event journal of 12288 records read in the window, from F2 on the event journal tab to
// every row in the list and drawn, against kavrim-cli's "journal events" over the same detector
// in the same run (the command's own code in this process, its output into memory). The two
// alternate in rounds, and which goes first alternates too. During each window read the longest
// single event the window's event loop delivered is timed: the longest time it could not come
// round. Reports; does not judge: the exit code is 0 whatever the figures.
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "JournalSim.h"
#include "Median.h"
#include "ParseCount.h"
#include "RoundRatios.h"
#include "WindowBench.h"
#include "cli/CommandLine.h"
#include "cli/EngineCommands.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/journals/JournalDialog.h"
#include "ui/journals/JournalListCtrl.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"

namespace {

using namespace kavrim;
using namespace kavrim::bench;
using Clock = std::chrono::steady_clock;
using ui::CKavrimTekSetupDlg;

constexpr const char* kName = "bench_journal_window";
constexpr double kTargetBlockMs = 50;  // the longest the event loop may stay away

struct Options {
    // A read takes some tens of milliseconds: a busy machine moves single rounds a lot, and more
    // of them keep the median steady.
    long rounds = 21;
};

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The application, timing each event it delivers from its event loop: the longest delivery is
// the longest time the loop could not come round to anything else (a key press, a repaint).
// Two clock reads an event, so it does not slow what it measures.
class TimedApplication final : public QApplication {
  public:
    using QApplication::QApplication;

    void StartTiming() {
        longest_ = {};
        timing_ = true;
    }
    double StopTimingMs() {
        timing_ = false;
        return Seconds(longest_) * 1000;
    }

    // Called after every event the loop delivers, so that a wait ends as soon as what it
    // waits for has happened.
    void AfterEachEvent(std::function<void()> check) { afterEvent_ = std::move(check); }

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) {
            return QApplication::notify(receiver, event);
        }
        ++depth_;
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        if (timing_) {
            longest_ = std::max(longest_, Clock::now() - start);
        }
        --depth_;
        if (afterEvent_) {
            afterEvent_();
        }
        return handled;
    }

  private:
    bool timing_ = false;
    int depth_ = 0;
    std::function<void()> afterEvent_;
    Clock::duration longest_{};
};

struct WindowRead {
    double seconds = 0;
    double processor = 0;
    double mainProcessor = 0;  // of this thread: the window's, or the command's own
    long switches = 0;
    double blockMs = 0;
    int rows = 0;
    bool completed = false;
};

class JournalWindow {
  public:
    JournalWindow(TimedApplication& application, const BenchFolder& folder, std::uint16_t port)
        : application_(application),
          settings_(MakeContext(folder, port, std::make_unique<BenchInteraction>())),
          window_(*settings_) {}

    bool Start() {
        if (!window_.Initialise()) {
            return false;
        }
        window_.show();
        QCoreApplication::processEvents();
        const std::uint64_t before = ReadId();
        window_.SelectTab(CKavrimTekSetupDlg::kEventJournalTab);  // the first read starts
        page_ = dynamic_cast<ui::JournalDialog*>(window_.PageAt(window_.CurrentTab()));
        if (page_ == nullptr) {
            return false;
        }
        readButton_ = ui::RequireControl<QPushButton>(page_, ui::JournalPageBase::kRead);
        return WaitForRead(before);
    }

    // F2 as the main window forwards it, then the event loop until every row is in the list
    // and the engine is idle again, and the list drawn once more.
    WindowRead Read() {
        WindowRead read;
        application_.StartTiming();
        const double processorStart = ProcessorSeconds();
        const double mainStart = ThreadProcessorSeconds();
        const long switchesStart = ContextSwitches();
        const std::uint64_t before = ReadId();
        const auto start = Clock::now();
        QCoreApplication::postEvent(&window_,
                                    new ui::ForwardedKeyEvent(ui::ForwardedKeyEvent::kF2));
        read.completed = WaitForRead(before);
        page_->ListCtrl()->repaint();  // and whatever else of the window waits to be drawn
        read.seconds = Seconds(Clock::now() - start);
        read.processor = ProcessorSeconds() - processorStart;
        read.mainProcessor = ThreadProcessorSeconds() - mainStart;
        read.switches = ContextSwitches() - switchesStart;
        read.blockMs = application_.StopTimingMs();
        read.rows = page_->ListCtrl()->RowCount();
        return read;
    }

  private:
    // The engine's count of journal reads: a new read has started when it has moved on.
    std::uint64_t ReadId() {
        return settings_->GetEngine().CopyEventJournalRecords({}, 0).from.read;
    }

    bool WaitForRead(std::uint64_t before) {
        Engine& engine = settings_->GetEngine();
        bool started = false;
        bool ended = false;
        QEventLoop loop;
        // The page has shown the end when its read button is enabled again and its list may be
        // drawn (the page holds the drawing back while it takes the records).
        application_.AfterEachEvent([&] {
            started = started || ReadId() != before;
            if (!started || ended || engine.State() != kEngineIdle || !readButton_->isEnabled() ||
                !page_->ListCtrl()->updatesEnabled()) {
                return;
            }
            const JournalProgress progress = engine.CopyEventJournalProgress();
            if (progress.status == kJournalReadFinished &&
                page_->ListCtrl()->RowCount() == static_cast<int>(progress.recordsRead)) {
                ended = true;
                loop.quit();
            }
        });
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
        application_.AfterEachEvent({});
        const JournalProgress progress = engine.CopyEventJournalProgress();
        if (!ended) {
            std::fprintf(stderr,
                         "bench_journal_window: a read did not end: engine state %d, status %d, "
                         "%u of %u records read, %d rows\n",
                         static_cast<int>(engine.State()), static_cast<int>(progress.status),
                         progress.recordsRead, progress.recordsToRead,
                         page_->ListCtrl()->RowCount());
        }
        return ended && progress.recordsRead == kJournalRecords;
    }

    TimedApplication& application_;
    std::unique_ptr<ui::Settings> settings_;
    CKavrimTekSetupDlg window_;
    ui::JournalDialog* page_ = nullptr;
    QPushButton* readButton_ = nullptr;
};

struct CliRead {
    double seconds = 0;
    double processor = 0;
    double mainProcessor = 0;  // of this thread: the window's, or the command's own
    long switches = 0;
    std::size_t lines = 0;
    int exit = 0;
};

// "kavrim-cli --tcp 127.0.0.1:PORT --fast journal events", printing into memory.
CliRead ReadWithCli(std::uint16_t port) {
    cli::LinkOptions link;
    link.kind = cli::LinkOptions::Kind::kTcp;
    link.host = "127.0.0.1";
    link.port = port;
    link.fast = true;
    std::ostringstream out;
    std::ostringstream err;
    cli::CommandContext context{link, out, err};
    CliRead read;
    const double processorStart = ProcessorSeconds();
    const double mainStart = ThreadProcessorSeconds();
    const long switchesStart = ContextSwitches();
    const auto start = Clock::now();
    read.exit = cli::RunJournalEvents(context, {});
    read.seconds = Seconds(Clock::now() - start);
    read.processor = ProcessorSeconds() - processorStart;
    read.mainProcessor = ThreadProcessorSeconds() - mainStart;
    read.switches = ContextSwitches() - switchesStart;
    const std::string text = out.str();
    read.lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return read;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc &&
            ParseCount(argv[++i], 1, 1000, options.rounds)) {
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const BenchLayout layout = StartBenchmark(kName, argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs("usage: bench_journal_window [--rounds N]   (default 21)\n", stderr);
        return 2;
    }
    OffscreenDesktop desktop;
    TimedApplication application(argc, argv);

    JournalSim sim;
    std::string error;
    const std::vector<pid_t> before = ThreadIds();
    const bool started = sim.Start(error);
    PlaceDetector(layout, before);
    if (!started) {
        std::fprintf(stderr, "bench_journal_window: the detector did not start: %s\n",
                     error.c_str());
        return 1;
    }
    BenchFolder folder("bench_journal_window");
    if (!folder.Ready()) {
        std::fputs("bench_journal_window: no temporary folder\n", stderr);
        return 1;
    }
    JournalWindow window(application, folder, sim.Port());
    // The first read of each fills caches and checks both bring the whole journal.
    if (!window.Start()) {
        std::fputs("bench_journal_window: the window did not read the whole journal\n", stderr);
        return 1;
    }
    const CliRead warm = ReadWithCli(sim.Port());
    if (warm.exit != 0 || warm.lines != kJournalRecords) {
        std::fprintf(stderr, "bench_journal_window: the command line read %zu lines (exit %d)\n",
                     warm.lines, warm.exit);
        return 1;
    }

    std::printf(
        "event journal of %u records, window (F2 to every row drawn) against\n"
        "kavrim-cli journal events (fast exchange, output into memory)\n\n",
        kJournalRecords);
    std::printf("%5s %10s %10s %8s %14s %10s %26s %20s\n", "round", "window s", "cli s", "ratio",
                "longest block", "cpu ratio", "cpu ms main+rest win/cli", "switches win/cli");
    RoundRatios ratios;
    std::vector<double> blocks;
    for (long round = 0; round < options.rounds; ++round) {
        WindowRead shown;
        CliRead printed;
        if (round % 2 == 0) {
            shown = window.Read();
            printed = ReadWithCli(sim.Port());
        } else {
            printed = ReadWithCli(sim.Port());
            shown = window.Read();
        }
        if (!shown.completed || printed.exit != 0 || printed.lines != kJournalRecords) {
            std::printf("%5ld incomplete: window %d rows, cli %zu lines (exit %d)\n", round + 1,
                        shown.rows, printed.lines, printed.exit);
            continue;
        }
        ratios.Add(shown.seconds / printed.seconds, shown.processor / printed.processor);
        blocks.push_back(shown.blockMs);
        std::printf(
            "%5ld %10.3f %10.3f %8.2f %11.1f ms %10.2f %8.1f+%.1f / %.1f+%.1f %11ld / %ld\n",
            round + 1, shown.seconds, printed.seconds, ratios.wall.back(), shown.blockMs,
            ratios.processor.back(), shown.mainProcessor * 1e3,
            (shown.processor - shown.mainProcessor) * 1e3, printed.mainProcessor * 1e3,
            (printed.processor - printed.mainProcessor) * 1e3, shown.switches, printed.switches);
    }
    if (ratios.wall.empty()) {
        std::puts("no complete round");
        return 0;
    }
    std::printf(
        "\nlongest event-loop block: %.1f ms (median of the rounds %.1f ms; target < %.0f "
        "ms)\n",
        *std::max_element(blocks.begin(), blocks.end()), Median(blocks), kTargetBlockMs);
    ratios.Print(kName, "window/CLI", "<= 1.2");
    return 0;
}
