// SPDX-License-Identifier: GPL-3.0-or-later
// The window system as the engine sees it: every notification posted from another thread reaches
// its window once and in order, also those that come while others are being handed out.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ui/PageTest.h"
#include "ui/kit/EngineEvent.h"
#include "ui/kit/QtMessagePoster.h"

namespace kavrim::ui {
namespace {

using test::WaitUntil;

// A window that records the lparam of each notification and may do something on one.
class Recorder final : public QObject {
  public:
    std::vector<std::int64_t> seen;
    std::function<void(std::int64_t)> onNotification;

  protected:
    bool event(QEvent* event) override {
        if (event->type() != EngineEvent::EventType()) {
            return QObject::event(event);
        }
        const std::int64_t value = static_cast<EngineEvent*>(event)->GetNotification().lparam;
        seen.push_back(value);
        if (onNotification) {
            onNotification(value);
        }
        return true;
    }
};

std::vector<std::int64_t> Count(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> values;
    for (std::int64_t value = from; value < to; ++value) {
        values.push_back(value);
    }
    return values;
}

void PostFromAnotherThread(QtMessagePoster& poster, WindowId window, std::int64_t from,
                           std::int64_t to) {
    std::thread worker([&] {
        for (std::int64_t value = from; value < to; ++value) {
            poster.Post(window, {4128, 0, value});
        }
    });
    worker.join();
}

TEST(QtMessagePoster, HandsOutABurstFromAnotherThreadWholeAndInOrder) {
    QtMessagePoster poster;
    Recorder first;
    Recorder second;
    const WindowId firstId = poster.Register(&first);
    const WindowId secondId = poster.Register(&second);
    std::thread worker([&] {
        for (std::int64_t value = 0; value < 2000; ++value) {
            poster.Post(value % 2 == 0 ? firstId : secondId, {4128, 0, value});
        }
    });
    // Delivered while the worker still posts: some arrive with a delivery under way.
    EXPECT_TRUE(WaitUntil([&] { return first.seen.size() + second.seen.size() == 2000; }));
    worker.join();
    std::vector<std::int64_t> even;
    std::vector<std::int64_t> odd;
    for (std::int64_t value = 0; value < 2000; ++value) {
        (value % 2 == 0 ? even : odd).push_back(value);
    }
    EXPECT_EQ(first.seen, even);
    EXPECT_EQ(second.seen, odd);

    // After a quiet spell the next one comes on its own again.
    QEventLoop quiet;
    QTimer::singleShot(5 * QtMessagePoster::kBurstMs, &quiet, &QEventLoop::quit);
    quiet.exec();
    PostFromAnotherThread(poster, firstId, 5000, 5001);
    EXPECT_TRUE(WaitUntil([&] { return first.seen.size() == 1001; }));
    EXPECT_EQ(first.seen.back(), 5000);
}

// A window may run an event loop of its own while it handles one (a modal dialog): the ones
// after it still come once each and in order, and none is lost when a window goes.
TEST(QtMessagePoster, KeepsTheOrderThroughANestedEventLoopAndDropsAGoneWindowsOnes) {
    QtMessagePoster poster;
    Recorder recorder;
    auto gone = std::make_unique<Recorder>();
    const WindowId id = poster.Register(&recorder);
    const WindowId goneId = poster.Register(gone.get());
    recorder.onNotification = [&](std::int64_t value) {
        if (value == 3) {
            PostFromAnotherThread(poster, id, 10, 20);
            QEventLoop dialog;
            QTimer::singleShot(3 * QtMessagePoster::kBurstMs, &dialog, &QEventLoop::quit);
            dialog.exec();
        }
    };
    PostFromAnotherThread(poster, goneId, 100, 101);
    gone.reset();
    PostFromAnotherThread(poster, id, 0, 10);
    EXPECT_TRUE(WaitUntil([&] { return recorder.seen.size() == 20; }));
    test::DeliverPosted();
    std::vector<std::int64_t> expected = Count(0, 20);
    EXPECT_EQ(recorder.seen, expected);
}

}  // namespace
}  // namespace kavrim::ui
