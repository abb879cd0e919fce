// SPDX-License-Identifier: GPL-3.0-or-later
// TCsLock enters and leaves its section exactly once however Lock and Unlock are called, and the
// section is re-entrant for the thread that holds it.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/base/CriticalSection.h"

namespace kavrim::test {
namespace {

// True when a thread other than the caller finds the section free.
bool FreeForOtherThreads(TCriticalSection& section) {
    bool entered = false;
    std::thread other([&] {
        if (section.TryEnter()) {
            entered = true;
            section.Leave();
        }
    });
    other.join();
    return entered;
}

TEST(TCsLockTest, HoldsTheSectionForItsScope) {
    TCriticalSection section;
    {
        TCsLock lock(section);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_FALSE(FreeForOtherThreads(section));
    }
    EXPECT_TRUE(FreeForOtherThreads(section));
}

// An outer hold by the same thread shows a lock that leaves once too often: the section would
// become free while the outer lock still holds it.
TEST(TCsLockTest, UnlockTwiceLeavesOnce) {
    TCriticalSection section;
    TCsLock outer(section);
    {
        TCsLock inner(section);
        inner.Unlock();
        inner.Unlock();
        EXPECT_FALSE(inner.IsLocked());
    }
    EXPECT_FALSE(FreeForOtherThreads(section));
    outer.Unlock();
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(TCsLockTest, DestructorAfterUnlockDoesNotLeaveAgain) {
    TCriticalSection section;
    TCsLock outer(section);
    {
        TCsLock inner(section);
        inner.Unlock();
    }
    EXPECT_FALSE(FreeForOtherThreads(section));
}

TEST(TCsLockTest, LockTwiceEntersOnce) {
    TCriticalSection section;
    {
        TCsLock lock(section);
        lock.Unlock();
        lock.Lock();
        lock.Lock();
        EXPECT_TRUE(lock.IsLocked());
        lock.Unlock();
        EXPECT_TRUE(FreeForOtherThreads(section));
    }
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(TCsLockTest, HolderMayEnterAgain) {
    TCriticalSection section;
    TCsLock outer(section);
    {
        TCsLock inner(section);  // would deadlock on a section that is not re-entrant
        EXPECT_TRUE(inner.IsLocked());
    }
    EXPECT_FALSE(FreeForOtherThreads(section));
    outer.Unlock();
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(TCsLockTest, KeepsOtherThreadsOut) {
    TCriticalSection section;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                TCsLock lock(section);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 40000);
}

}  // namespace
}  // namespace kavrim::test
