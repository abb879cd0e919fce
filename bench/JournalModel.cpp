// SPDX-License-Identifier: GPL-3.0-or-later
// The journal list with its own model against a plain QStandardItemModel, both in this process
// on the offscreen platform and timed in the same run:
//   ours:      32768 event records appended in chunks of 7 (as a journal read brings them, newest
//              first) to a JournalModel shown sorted by time in a JournalList, with redrawing
//              off while appending as the journal pages do, one turn of the event loop after
//              each chunk; then every row drawn once, page by page;
//   reference: a QStandardItemModel filled at once with the same texts (time and message made
//              for every record) and the time as sort data, sorted by time, then shown in a
//              QTableView of the same size with every row drawn once, page by page.
// Both lists have the same size, row height and column widths, so both draw the same pages.
// The rounds alternate, and which goes first alternates too. Printed: each round's times, the
// median ratio ours/reference and the longest single append of ours against its 5 ms budget, in
// the thread's processor time (what the append costs; a shared machine may add waits to the
// wall time, which is printed beside it).
#include "ui/kit/JournalModel.h"

#include <time.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "Median.h"
#include "RoundRatios.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalRecords.h"
#include "ui/kit/JournalList.h"

namespace {

using Clock = std::chrono::steady_clock;
using kavrim::ModbusJournalRecord;
using kavrim::bench::Median;
using kavrim::ui::GridColumn;
using kavrim::ui::JournalList;
using kavrim::ui::JournalModel;

constexpr std::size_t kRecords = 32768;
constexpr std::size_t kChunk = 7;
constexpr double kAppendBudgetMs = 5.0;
const QSize kListSize(1100, 600);  // about the journal page's list

struct Options {
    int rounds = 5;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
            if (options.rounds < 1 || options.rounds > 100) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// A journal as a read brings it, newest first: times a few seconds to a few minutes apart,
// events of every kind.
std::vector<ModbusJournalRecord> MakeJournal() {
    std::mt19937 random(12288);
    const std::uint32_t codes[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    std::vector<ModbusJournalRecord> records;
    std::uint32_t time = 1718000000;
    for (std::size_t i = 0; i < kRecords; ++i) {
        ModbusJournalRecord record{};
        record.time = time;
        record.code = codes[random() % std::size(codes)];
        record.p1 = random() % 7;
        record.p2 = random() % 3;
        if (record.code == 2) {
            record.p1 = time - 60;
        }
        records.push_back(record);
        time -= 1 + random() % 300;
    }
    return records;
}

std::vector<GridColumn> Columns() {
    return {GridColumn(QStringLiteral("Дата/время"), 200).Sortable(),
            GridColumn(QStringLiteral("Событие")).Stretch()};
}

QString CellText(const ModbusJournalRecord& record, int column) {
    return QString::fromStdString(column == 0 ? kavrim::EventJournalTimeText(record)
                                              : kavrim::EventJournalMessage(record));
}

// Every row drawn once: the view scrolled page by page, each page painted.
void DrawAllRows(QTableView& view, int rows) {
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    const int perPage = std::max(1, view.viewport()->height() / view.rowHeight(0));
    for (int row = 0; row < rows; row += perPage) {
        view.scrollTo(view.model()->index(row, 0), QAbstractItemView::PositionAtTop);
        view.viewport()->render(&image);
    }
}

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Milliseconds of processor time this thread has used.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct OursRun {
    double totalMs;
    double processorMs;
    double longestAppendMs;      // processor time
    double longestAppendWallMs;  // wall time
    int rowHeight;
};

OursRun RunOurs(const std::vector<ModbusJournalRecord>& journal) {
    const auto start = Clock::now();
    const double startProcessor = kavrim::bench::ProcessorSeconds();
    JournalModel<ModbusJournalRecord> model(
        Columns(), [](const ModbusJournalRecord& record) { return std::int64_t{record.time}; },
        CellText);
    JournalList list;
    list.SetJournal(&model);
    list.resize(kListSize);
    list.show();
    list.SortBy(0, Qt::DescendingOrder);
    list.setUpdatesEnabled(false);
    double longest = 0;
    Clock::duration longestWall{};
    for (std::size_t first = 0; first < journal.size(); first += kChunk) {
        const std::size_t count = std::min(kChunk, journal.size() - first);
        const auto before = Clock::now();
        const double beforeThread = ThreadMs();
        model.Append(std::span(journal).subspan(first, count));
        longest = std::max(longest, ThreadMs() - beforeThread);
        longestWall = std::max(longestWall, Clock::now() - before);
        QCoreApplication::processEvents();
    }
    list.setUpdatesEnabled(true);
    DrawAllRows(list, model.RowCount());
    return {Ms(Clock::now() - start), (kavrim::bench::ProcessorSeconds() - startProcessor) * 1e3,
            longest, Ms(longestWall), list.rowHeight(0)};
}

struct ReferenceRun {
    double totalMs;
    double processorMs;
};

ReferenceRun RunReference(const std::vector<ModbusJournalRecord>& journal, int rowHeight) {
    const auto start = Clock::now();
    const double startProcessor = kavrim::bench::ProcessorSeconds();
    QStandardItemModel model(static_cast<int>(journal.size()), 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Дата/время"), QStringLiteral("Событие")});
    for (std::size_t row = 0; row < journal.size(); ++row) {
        auto* time = new QStandardItem(CellText(journal[row], 0));
        time->setData(static_cast<qlonglong>(journal[row].time), Qt::UserRole);
        model.setItem(static_cast<int>(row), 0, time);
        model.setItem(static_cast<int>(row), 1, new QStandardItem(CellText(journal[row], 1)));
    }
    model.setSortRole(Qt::UserRole);
    model.sort(0, Qt::DescendingOrder);
    QTableView view;
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    view.setModel(&model);
    view.horizontalHeader()->resizeSection(0, 200);
    view.horizontalHeader()->setStretchLastSection(true);
    view.resize(kListSize);
    view.show();
    QCoreApplication::processEvents();
    DrawAllRows(view, model.rowCount());
    return {Ms(Clock::now() - start), (kavrim::bench::ProcessorSeconds() - startProcessor) * 1e3};
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::bench::StartBenchmark("bench_journal_model", argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_journal_model [--rounds N]\n");
        return 1;
    }
    const std::vector<ModbusJournalRecord> journal = MakeJournal();
    std::printf("%zu records in chunks of %zu, shown sorted by time, every row drawn once\n",
                kRecords, kChunk);
    // Not counted: fills caches of both alike (fonts, glyphs, styles).
    const int rowHeight = RunOurs(journal).rowHeight;
    RunReference(journal, rowHeight);

    kavrim::bench::RoundRatios ratios;
    double longestAppend = 0;
    double longestAppendWall = 0;
    std::printf("%-6s %12s %14s %8s %22s\n", "round", "ours ms", "reference ms", "ratio",
                "longest append ms");
    for (int round = 0; round < options.rounds; ++round) {
        OursRun ours{};
        ReferenceRun reference{};
        if (round % 2 == 0) {
            ours = RunOurs(journal);
            reference = RunReference(journal, rowHeight);
        } else {
            reference = RunReference(journal, rowHeight);
            ours = RunOurs(journal);
        }
        ratios.Add(ours.totalMs / reference.totalMs, ours.processorMs / reference.processorMs);
        longestAppend = std::max(longestAppend, ours.longestAppendMs);
        longestAppendWall = std::max(longestAppendWall, ours.longestAppendWallMs);
        std::printf("%-6d %12.1f %14.1f %8.2f %10.3f (wall %.3f)\n", round + 1, ours.totalMs,
                    reference.totalMs, ratios.wall.back(), ours.longestAppendMs,
                    ours.longestAppendWallMs);
    }
    std::printf(
        "longest single append: %.3f ms of processor time, %.2f of the %.0f ms budget "
        "(wall time %.3f ms)\n",
        longestAppend, longestAppend / kAppendBudgetMs, kAppendBudgetMs, longestAppendWall);
    ratios.Print("bench_journal_model", "ours/QStandardItemModel", "<= 1.0");
    return 0;
}
