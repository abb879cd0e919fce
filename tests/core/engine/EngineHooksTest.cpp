// SPDX-License-Identifier: GPL-3.0-or-later
// Every notification hook of the engine posts its own code; only hooks 11 and 12 carry an
// argument.

#include <gtest/gtest.h>

#include "RecordingPoster.h"
#include "core/engine/Engine.h"
#include "core/engine/NotificationCodes.h"

namespace kavrim::test {
namespace {

// Worker code calls the hooks; here the test does.
class HookFiringEngine final : public Engine {
  public:
    using Engine::Engine;

    void Fire(int hook, std::uint32_t argument) {
        switch (hook) {
            case 0:
                OnSequenceEnded();
                break;
            case 1:
                OnSensorStateChanged();
                break;
            case 2:
                OnDeviceStateChanged();
                break;
            case 3:
                OnDeviceWriteResultChanged();
                break;
            case 4:
                OnEventJournalProgress();
                break;
            case 5:
                OnEventJournalRecords();
                break;
            case 6:
                OnMeJournalProgress();
                break;
            case 7:
                OnMeJournalRecords();
                break;
            case 8:
                OnUnusedHook8();
                break;
            case 9:
                OnUnusedHook9();
                break;
            case 10:
                OnPointListChanged();
                break;
            case 11:
                OnIntlogChanged(argument);
                break;
            case 12:
                OnTerminalExchangeEnded(argument);
                break;
            default:
                ADD_FAILURE() << "no hook " << hook;
        }
    }
};

class EngineHooksTest : public ::testing::TestWithParam<int> {};

TEST_P(EngineHooksTest, HookPostsItsCode) {
    const int hook = GetParam();
    RecordingPoster poster;
    HookFiringEngine engine(&poster);
    poster.Open(1);
    for (int code = 0; code < kHookCount; ++code) {
        engine.Subscribe(1, HookCode(code));
    }
    engine.Subscribe(1, kEngineStateChanged);

    engine.Fire(hook, 1234);

    ASSERT_EQ(poster.Deliveries().size(), 1u);
    const Notification& posted = poster.Deliveries()[0].notification;
    EXPECT_EQ(posted.code, 4124u + static_cast<std::uint32_t>(hook));
    EXPECT_EQ(posted.wparam, hook == 11 || hook == 12 ? 1234u : 0u);
    EXPECT_EQ(posted.lparam, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryHook, EngineHooksTest, ::testing::Range(0, kHookCount));

}  // namespace
}  // namespace kavrim::test
