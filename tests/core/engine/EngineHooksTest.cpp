// SPDX-License-Identifier: GPL-3.0-or-later
// Every notification hook of the engine posts its own code with the value it is given (hooks 11
// and 12 carry a count).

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

    void Fire(Hook hook, std::uint32_t argument) { Notify(hook, argument); }
};

class EngineHooksTest : public ::testing::TestWithParam<Hook> {};

TEST_P(EngineHooksTest, HookPostsItsCode) {
    const Hook hook = GetParam();
    const int number = static_cast<int>(hook);
    RecordingPoster poster;
    HookFiringEngine engine(&poster);
    poster.Open(1);
    for (const Hook each : kHooks) {
        engine.Subscribe(1, HookCode(each));
    }
    engine.Subscribe(1, kEngineStateChanged);

    engine.Fire(hook, number == 11 || number == 12 ? 1234 : 0);

    ASSERT_EQ(poster.Deliveries().size(), 1u);
    const Notification& posted = poster.Deliveries()[0].notification;
    EXPECT_EQ(posted.code, 4124u + static_cast<std::uint32_t>(number));
    EXPECT_EQ(posted.wparam, number == 11 || number == 12 ? 1234u : 0u);
    EXPECT_EQ(posted.lparam, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryHook, EngineHooksTest, ::testing::ValuesIn(kHooks));

}  // namespace
}  // namespace kavrim::test
