#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrim {

// Sees every block the link layer writes and every piece it reads, on the thread that
// exchanges. Used for traces; must not block.
class LinkObserver {
  public:
    virtual ~LinkObserver() = default;
    virtual void OnSent(const std::uint8_t* bytes, std::size_t count) = 0;
    virtual void OnReceived(const std::uint8_t* bytes, std::size_t count) = 0;
};

}  // namespace kavrim
