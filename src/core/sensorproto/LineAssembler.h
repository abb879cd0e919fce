// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kavrim {

// Collects the bytes of one text-link attempt. A line is recognised only when the bytes held end
// exactly with CR LF and at least one byte precedes it; at most 256 bytes are held, so a line
// has at most 254 characters.
class LineAssembler {
  public:
    static constexpr std::size_t kCapacity = 256;

    explicit LineAssembler(std::vector<std::uint8_t>& storage) : bytes_(storage) { Clear(); }

    void Clear() { bytes_.clear(); }
    std::size_t Held() const { return bytes_.size(); }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Room() const { return kCapacity - bytes_.size(); }

    // Room for a read: returns the free end; Commit() keeps what the read put there.
    std::uint8_t* BeginAppend() {
        held_ = bytes_.size();
        bytes_.resize(kCapacity);
        return bytes_.data() + held_;
    }
    void Commit(std::size_t received) {
        bytes_.resize(held_ + (received > kCapacity - held_ ? kCapacity - held_ : received));
    }
    void Append(const std::uint8_t* bytes, std::size_t count);

    bool HasLine() const;
    // Everything held before the final CR LF, cut at the first zero byte.
    std::string Line() const;

  private:
    std::vector<std::uint8_t>& bytes_;
    std::size_t held_ = 0;
};

}  // namespace kavrim
