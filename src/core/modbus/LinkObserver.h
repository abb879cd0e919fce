// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrim {

// What a block on the link is: a Modbus frame in serial (RTU) or TCP framing, or a text line
// (CR LF included).
enum class LinkFraming { kRtu, kTcp, kText };

// Sees every block the link layer writes and, once per attempt that received anything, the bytes
// that attempt collected (the whole answer when one arrived), on the thread that exchanges; and
// the late answer of an exchange that a stop cut short, as the next exchange drains it. Used for
// traces; must not block. A text exchange on the window thread may overlap a Modbus
// request of the worker, so an observer guards its own state.
class LinkObserver {
  public:
    virtual ~LinkObserver() = default;
    virtual void OnSent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) = 0;
    virtual void OnReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) = 0;
};

}  // namespace kavrim
