/*
 * Reads and writes a channel record's optional floats through their little-endian bits; the offset
 * is not checked, so four bytes must remain from it within the record.
 */
#include "core/modbus/ChannelRecordLayout.h"

#include <cmath>

#include "core/base/ByteOrder.h"

namespace kavrim {

std::optional<float> RecordFloat(const ChannelRecord& record, std::size_t offset) {
    const float value = FloatFromBits(LoadLe32(record.data() + offset));
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

void SetRecordFloat(ChannelRecord& record, std::size_t offset, std::optional<float> value) {
    StoreLe32(record.data() + offset, value ? BitsFromFloat(*value) : kAbsentValue);
}

}  // namespace kavrim
