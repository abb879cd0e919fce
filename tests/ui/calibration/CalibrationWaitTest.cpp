// SPDX-License-Identifier: GPL-3.0-or-later
// The window never waits for the link: while the worker's text query to a module that answers
// too late runs through its attempts, the calibration page's event loop keeps turning.

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <iostream>

#include "ui/calibration/CalibrationPageFixture.h"

namespace kavrim::ui::test {
namespace {

TEST_F(CalibrationPageTest, TheEventLoopTurnsWhileAnUnansweredQueryRetries) {
    // Channel 2's module answers after 3 s, past every attempt's answer time.
    UseModules({{1, {{"type", "Semi"}}}, {2, {{"type", "Semi"}, {"answer_delay_ms", 3000}}}});
    Open();

    // The longest time between two turns of the event loop.
    QElapsedTimer sinceLastTurn;
    qint64 longestBlockMs = 0;
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestBlockMs = std::max(longestBlockMs, sinceLastTurn.restart());
        ++turns;
    });
    const std::size_t mark = Trace().size();
    auto* channel = Control<QComboBox>(C::kChannel);
    channel->setCurrentIndex(1);
    sinceLastTurn.start();
    ticker.start();
    emit channel->activated(1);  // the re-read of the slow module starts

    // Two seconds of turns: the first query to the module and its next attempt.
    QElapsedTimer watched;
    watched.start();
    ASSERT_TRUE(WaitUntil([&] { return watched.elapsed() >= 2000 && turns > 0; }));
    ticker.stop();
    const std::vector<std::string> texts = TextRequests(mark);
    EXPECT_GE(texts.size(), 2u) << "the worker was talking to the module meanwhile";
    std::cout << "longest event-loop block: " << longestBlockMs << " ms\n";
    RecordProperty("longest_block_ms", static_cast<int>(longestBlockMs));
    // One whole retried query (about 4.5 s) when the window waits for the link lock; a few
    // milliseconds when it does not. The bound tells the two apart on a busy machine.
    EXPECT_LT(longestBlockMs, 1000);
    Window().SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
}

}  // namespace
}  // namespace kavrim::ui::test
