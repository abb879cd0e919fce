// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceWriteOutcome.h"

#include <algorithm>

#include "core/device/DeviceParameterCatalogue.h"

namespace kavrim {
namespace {

// Interprets the status list of a finished write, once as an overall outcome and once per grid
// row. A parameter row has no status of its own: its group leads to a block, and the block to the
// item whose status is shown.
std::size_t BlockItem(DeviceBlock block) {
    switch (block) {
        case DeviceBlock::kCommon:
            return kItemCommon;
        case DeviceBlock::kCommunication:
            return kItemCommunication;
        case DeviceBlock::kLoRaWan:
            return kItemLoRaWan;
    }
    return kItemCommon;
}

WriteStatus AsStatus(std::int32_t status) {
    // Numbers other than the two known results become kNotAttempted before the cast, so callers
    // get only these three values.
    return status == kWritten || status == kWriteFailed ? static_cast<WriteStatus>(status)
                                                        : kNotAttempted;
}

}  // namespace

WriteOutcome ClassifyWriteResult(const DeviceWriteResult& result) {
    const auto has = [&result](std::int32_t status) {
        return std::find(result.status.begin(), result.status.end(), status) != result.status.end();
    };
    // Checked first, so a result in which nothing was attempted also counts as failed.
    if (!has(kWritten)) {
        return WriteOutcome::kFailed;
    }
    return has(kWriteFailed) ? WriteOutcome::kPartlySucceeded : WriteOutcome::kSucceeded;
}

WriteStatus RowWriteStatus(int rowNumber, const DeviceWriteResult& result,
                           const DeviceGroupSwitches& groups) {
    const DeviceCatalogueRow* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr) {
        return kNotAttempted;
    }
    switch (row->kind) {
        case DeviceRowKind::kGroup:
            return kNotAttempted;
        // The identification items are written only with group 0, so their own status says it.
        case DeviceRowKind::kSerialNumber:
            return AsStatus(result.status[kItemSerialNumber]);
        case DeviceRowKind::kVerificationDate:
            return AsStatus(result.status[kItemVerificationDate]);
        default:
            break;
    }
    // Several groups can share a block. Without this check, rows of an unchecked group would show
    // the status of a write made for another group.
    if (!IsChecked(groups, row->group)) {
        return kNotAttempted;
    }
    return AsStatus(result.status[BlockItem(BlockOfGroup(row->group))]);
}

}  // namespace kavrim
