// SPDX-License-Identifier: GPL-3.0-or-later
// Measurement polling with the measurements tab shown and "Запись в лог" on, against kavrim-sim
// in this process: 100 000 polls with fast exchange, the second between polls skipped (the
// worker runs on a clock on which every wait ends at once, while the detector's answers are
// still waited for as they come), and the resident memory of the process at poll 10 000 and at
// the last poll. Reports; does not judge: the exit code is 0 whatever the figures.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "BenchLayout.h"
#include "ParseCount.h"
#include "WindowBench.h"
#include "core/base/Clock.h"
#include "core/base/ManualResetEvent.h"
#include "sim/SimThread.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/kit/NotificationSubscriber.h"
#include "ui/measurements/MeasurementDialog.h"
#include "ui/measurements/MeasurementGraphsWnd.h"

namespace {

using namespace kavrim;
using namespace kavrim::bench;
using SteadyTime = std::chrono::steady_clock;

constexpr double kTargetGrowthBytes = 1024.0 * 1024.0;

struct Options {
    long polls = 100'000;
    long from = 10'000;  // the poll at which the first figure is taken
};

// Real time, plus every wait skipped: the polling period and the link's pauses cost nothing,
// the detector's answers are waited for as they come (fast pacing waits on the socket).
class SkippingClock final : public Clock {
  public:
    std::int64_t NowMs() override {
        const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
            SteadyTime::now().time_since_epoch());
        return real.count() + skipped_.load();
    }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) {
            skipped_ += ms;
        }
    }
    bool WaitOrStop(std::int64_t ms, const ManualResetEvent* stop) override {
        if (stop != nullptr && stop->IsSet()) {
            return true;
        }
        SleepMs(ms);
        return false;
    }
    std::time_t WallSeconds() override { return std::time(nullptr); }

  private:
    std::atomic<std::int64_t> skipped_{0};
};

// Counts the polls as the windows hear of them (4134, the point list grew).
class PollCounter final : public QObject {
  public:
    PollCounter(ui::Settings& settings)
        : subscriber_(this, settings.Poster(), settings.GetEngine()) {
        subscriber_.Subscribe({kPointListChanged});
    }
    long Polls() const { return polls_; }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == ui::EngineEvent::EventType()) {
            ++polls_;
            return true;
        }
        return QObject::event(event);
    }

  private:
    ui::NotificationSubscriber subscriber_;
    long polls_ = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--polls") == 0 && i + 1 < argc &&
            ParseCount(argv[++i], 2, 100'000'000, options.polls)) {
            continue;
        }
        return false;
    }
    options.from = std::min(options.from, options.polls / 10);
    return true;
}

std::size_t LinesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::size_t lines = 0;
    std::string line;
    while (std::getline(file, line)) {
        ++lines;
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::bench::StartBenchmark("bench_measurement_memory", argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs("usage: bench_measurement_memory [--polls N]   (default 100000)\n", stderr);
        return 2;
    }
    OffscreenDesktop desktop;
    QApplication application(argc, argv);

    sim::SimThread sim;
    sim::SimOptions simOptions;
    simOptions.tcpPort = 0;
    simOptions.seed = sim::kDefaultSeed;
    sim::SetupFailure failure;
    const std::optional<sim::SimEndpoints> endpoints = sim.Start(simOptions, &failure);
    if (!endpoints) {
        std::fprintf(stderr, "bench_measurement_memory: the detector did not start: %s\n",
                     failure.message.c_str());
        return 1;
    }
    BenchFolder folder("bench_measurement_memory");
    if (!folder.Ready()) {
        std::fputs("bench_measurement_memory: no temporary folder\n", stderr);
        return 1;
    }
    const std::filesystem::path log = folder.Path() / "melog.csv";
    auto settings = MakeContext(folder, endpoints->tcpPort,
                                std::make_unique<BenchInteraction>(QString::fromStdString(log)));
    SkippingClock clock;
    settings->GetEngine().UseClock(clock);
    PollCounter counter(*settings);
    ui::CKavrimTekSetupDlg window(*settings);
    if (!window.Initialise()) {
        std::fputs("bench_measurement_memory: the window did not start\n", stderr);
        return 1;
    }
    window.show();
    auto* page = dynamic_cast<ui::MeasurementDialog*>(window.PageAt(window.CurrentTab()));
    if (page == nullptr) {
        std::fputs("bench_measurement_memory: not on the measurements tab\n", stderr);
        return 1;
    }
    ui::RequireControl<QCheckBox>(page, ui::MeasurementDialog::kWriteLog)->click();
    if (!settings->GetEngine().IsMeasurementLogOn()) {
        std::fputs("bench_measurement_memory: the log is not on\n", stderr);
        return 1;
    }

    const auto start = SteadyTime::now();
    const auto limit = start + std::chrono::hours(1);
    std::uint64_t residentFrom = 0;
    // Wakes the loop now and then, so that the time limit is looked at even when polls stop.
    QTimer watch;
    watch.start(100);
    while (counter.Polls() < options.polls && SteadyTime::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (residentFrom == 0 && counter.Polls() >= options.from) {
            residentFrom = ResidentBytes();
        }
    }
    const std::uint64_t residentEnd = ResidentBytes();
    const double seconds = std::chrono::duration<double>(SteadyTime::now() - start).count();
    window.SelectTab(ui::CKavrimTekSetupDlg::kCalibrationTab);  // stops polling, closes the log
    const long polls = counter.Polls();
    const ui::GraphWnd* firstPane = page->Graphs()->Pane(0);
    const std::uint64_t drawings = firstPane != nullptr ? firstPane->Drawings() : 0;
    const std::size_t logged = LinesOf(log);

    std::printf(
        "measurement polling with the measurements tab shown and the log on, fast "
        "exchange, no pause between polls\n\n");
    std::printf("polls heard by the window: %ld in %.1f s (%.0f a second); log lines: %zu\n", polls,
                seconds, static_cast<double>(polls) / seconds, logged);
    std::printf("the page showed them %llu times (drawings of the first graph pane)\n",
                static_cast<unsigned long long>(drawings));
    if (polls < options.polls) {
        std::puts("incomplete: the time limit came first");
    }
    std::printf("resident memory at poll %ld: %.2f MB, at poll %ld: %.2f MB\n", options.from,
                static_cast<double>(residentFrom) / 1048576.0, polls,
                static_cast<double>(residentEnd) / 1048576.0);
    const double growth = static_cast<double>(residentEnd) - static_cast<double>(residentFrom);
    std::printf("ratio growth/1 MB: %.3f (%+.0f KB from poll %ld to poll %ld; target < 1)\n",
                growth / kTargetGrowthBytes, growth / 1024.0, options.from, polls);
    std::printf(
        "result: bench_measurement_memory | resident growth/1 MB | %.3g | one run | - | < 1\n",
        growth / kTargetGrowthBytes);
    return 0;
}
