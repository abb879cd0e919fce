// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/LineAssembler.h"

#include <algorithm>
#include <cstring>

namespace kavrim {

// Fills the borrowed byte buffer and gives the finished line as text.
void LineAssembler::Append(const std::uint8_t* bytes, std::size_t count) {
    // Room() is read first, since BeginAppend() extends the buffer to capacity. Bytes that don't
    // fit are dropped: with 250 held, 6 of 10 are kept.
    const std::size_t take = std::min(count, Room());
    std::memcpy(BeginAppend(), bytes, take);
    Commit(take);
}

bool LineAssembler::HasLine() const {
    const std::size_t n = bytes_.size();
    return n > 2 && bytes_[n - 2] == '\r' && bytes_[n - 1] == '\n';
}

std::string LineAssembler::Line() const {
    if (!HasLine()) {
        return {};
    }
    const auto* begin = reinterpret_cast<const char*>(bytes_.data());
    const std::size_t length = bytes_.size() - 2;
    return std::string(begin, strnlen(begin, length));
}

}  // namespace kavrim
