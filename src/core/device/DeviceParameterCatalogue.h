// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/device/DeviceGroups.h"
#include "core/device/DeviceOption.h"

namespace kavrim {

// The rows of the device parameter grid: ten group rows, each followed by the rows of its
// parameters. A row's number is its position in the catalogue.
inline constexpr int kDeviceCatalogueRowCount = 57;

enum class DeviceRowKind {
    kGroup,             // a group title with its check mark
    kSerialNumber,      // not part of the profile: a tool setting
    kVerificationDate,  // not part of the profile: taken from the cell when writing
    kNumber,            // a numeric profile parameter
    kChannelMask,       // the channel polling mask, typed as "1"/"0" digits
    kBit,               // one bit of a numeric profile parameter
    kText,              // a text profile parameter
};

enum class DeviceEditor {
    kCheck,     // group rows
    kText,      // text edit with a character limit
    kDigits,    // text edit with a character limit that takes digits only
    kDate,      // date picker "dd.MM.yyyy"
    kDropDown,  // list of options, keys 0..n-1
};

// How a value read from the detector is shown (and a profile value that no option stands for).
enum class DeviceReadRule {
    kNone,              // group rows
    kSerialNumber,      // the serial number text as read
    kVerificationDate,  // the date in the PC's local time
    kTimeZone,          // "+3:00"
    kZeroOrOther,       // 0: the first option; any other value: the second
    kBit,               // the bit set: the second option; clear: the first
    kListedOrLast,      // the option of that value; any other value: the last option
    kListedOrFirst,     // the option of that value; any other value: the first option
    kUnsigned,          // "%u" of value / readDivisor; zeroText for 0 or less when it has one
    kDataRate,          // 0 or less "ADR", otherwise "DR%d" of value - 1
    kChannelMask,       // the mask as "1"/"0" digits, highest set channel first
    kText,              // the text as read
    kHex32,             // "%08X"
    kHexBytes,          // "%02X" per byte in stored order
};

struct DeviceCatalogueRow {
    std::string_view label;
    DeviceRowKind kind;
    DeviceGroup group;     // group rows: the group they head
    std::string_view key;  // profile key, also the key of the detector's block field
    int bit;               // kBit rows
    DeviceEditor editor;
    std::size_t maxChars;  // text and digit editors: the character limit, to which edits are cut
    // Text rows: an edit with fewer characters takes the parameter's default.
    std::size_t minChars;
    std::span<const DeviceOption> options;
    // Drop-downs: the value a key outside the list gives; nullopt: the parameter's default.
    std::optional<std::int32_t> outsideKeyValue;
    DeviceReadRule readRule;
    std::int32_t readDivisor;
    std::string_view zeroText;
    bool masked;          // shown as bullets in both value columns
    bool hex;             // edits are trimmed and must be hexadecimal digits
    bool writeAsBoolean;  // written to the detector as 0 or 1
};

std::span<const DeviceCatalogueRow> DeviceCatalogue();
// nullptr for a row number outside the catalogue.
const DeviceCatalogueRow* DeviceCatalogueRowAt(int row);
// The row number of the group's title row.
int DeviceGroupRow(DeviceGroup group);

}  // namespace kavrim
