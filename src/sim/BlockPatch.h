// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kavrim::sim {

// Bytes that replace part of an image: how a state file changes single fields of a block
// whatever the rest of the block turns out to be.
struct BlockPatch {
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

using BlockPatches = std::vector<BlockPatch>;

// Applies the patches in order; a patch that does not fit the image is left out.
inline void ApplyPatches(std::span<std::uint8_t> image, const BlockPatches& patches) {
    for (const BlockPatch& patch : patches) {
        if (patch.offset <= image.size() && patch.bytes.size() <= image.size() - patch.offset) {
            for (std::size_t i = 0; i < patch.bytes.size(); ++i) {
                image[patch.offset + i] = patch.bytes[i];
            }
        }
    }
}

}  // namespace kavrim::sim
