// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavrim {

// A window as the engine knows it: a number that the window layer hands out.
using WindowId = std::uint64_t;

struct Notification {
    std::uint32_t code = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
};

// The window system as the notification map sees it. Post never waits for the receiver.
class MessagePoster {
  public:
    virtual ~MessagePoster() = default;
    virtual bool IsWindow(WindowId window) const = 0;
    virtual void Post(WindowId window, const Notification& notification) = 0;
};

}  // namespace kavrim
