// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "core/device/DeviceBlockFields.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceParameters.h"
#include "core/device/LoRaRegions.h"
#include "core/device/TimeZones.h"

namespace kavrim {
namespace {

// The groups follow each other without gaps: each last member is directly followed by the next
// group's head, from row 0 to row 56. Inserting a row shifts all later numbers, including the
// literal row numbers used in the tests below.
TEST(DeviceCatalogueTest, GroupRowsHeadTheirMemberRows) {
    struct Group {
        DeviceGroup group;
        int row;
        int lastMember;
        const char* title;
    };
    const Group groups[] = {
        {DeviceGroup::kCommons, 0, 5, "Параметры прибора"},
        {DeviceGroup::kChannels, 6, 10, "Параметры опроса каналов"},
        {DeviceGroup::kSound, 11, 20, "Сигнализация"},
        {DeviceGroup::kScreen, 21, 25, "Индикатор"},
        {DeviceGroup::kGnss, 26, 28, "ГНСС"},
        {DeviceGroup::kModbus, 29, 33, "Связь"},
        {DeviceGroup::kWiFi, 34, 36, "Настройки WiFi"},
        {DeviceGroup::kIp, 37, 39, "Настройки IP (вх. соединения)"},
        {DeviceGroup::kMqtt, 40, 46, "Передача показаний"},
        {DeviceGroup::kLoRa, 47, 56, "Настройки LoRaWAN"},
    };
    // The size is asserted first because the loop dereferences the looked-up rows, and a row
    // outside the catalogue comes back as a null pointer.
    ASSERT_EQ(DeviceCatalogue().size(), 57u);
    for (const Group& g : groups) {
        SCOPED_TRACE(g.title);
        EXPECT_EQ(DeviceGroupRow(g.group), g.row);
        const DeviceCatalogueRow& head = *DeviceCatalogueRowAt(g.row);
        EXPECT_EQ(head.kind, DeviceRowKind::kGroup);
        EXPECT_EQ(head.label, g.title);
        for (int row = g.row + 1; row <= g.lastMember; ++row) {
            EXPECT_NE(DeviceCatalogueRowAt(row)->kind, DeviceRowKind::kGroup) << row;
            EXPECT_EQ(DeviceCatalogueRowAt(row)->group, g.group) << row;
        }
    }
    EXPECT_EQ(DeviceCatalogueRowAt(-1), nullptr);
    EXPECT_EQ(DeviceCatalogueRowAt(57), nullptr);
}

// Every value row must reach its profile parameter and, through the same key, its field in the
// block of its group; a misspelt key would silently drop the value from reads and writes.
TEST(DeviceCatalogueTest, ValueRowsReachTheirParameterAndBlockField) {
    // A set, so that a key carried by more than one row counts once in the comparison at the end.
    std::set<std::string_view> keysInGrid;
    for (const DeviceCatalogueRow& row : DeviceCatalogue()) {
        // A row without a key has no profile parameter to look up, as with the group heads.
        if (row.key.empty()) {
            continue;
        }
        SCOPED_TRACE(row.key);
        keysInGrid.insert(row.key);
        const DeviceParameter* parameter = FindDeviceParameter(row.key);
        ASSERT_NE(parameter, nullptr);
        // The kind of the row and the type of the parameter must agree in both directions: text
        // rows for text parameters, and no text parameter behind another kind.
        EXPECT_EQ(parameter->IsText(), row.kind == DeviceRowKind::kText);
        const auto field = FindDeviceField(row.key);
        ASSERT_TRUE(field.has_value());
        EXPECT_EQ(field->block, BlockOfGroup(row.group));
        if (row.editor == DeviceEditor::kDropDown) {
            EXPECT_GE(row.options.size(), 2u);
        }
    }
    // The loop showed that each key in the grid has a parameter; equal counts then show the
    // reverse, that no parameter is left without a row.
    EXPECT_EQ(keysInGrid.size(), DeviceParameters().size());
}

// The pairs are row number and option count. Row 3 holds the time zones, whose 38 entries match
// the keys 0 to 37.
TEST(DeviceCatalogueTest, DropDownSizes) {
    const std::pair<int, std::size_t> sizes[] = {
        {3, 38}, {9, 9},  {10, 4}, {19, 3}, {22, 7}, {23, 32}, {25, 32},
        {32, 5}, {33, 8}, {46, 3}, {48, 3}, {49, 6}, {50, 8},  {51, 10},
    };
    for (const auto& [row, size] : sizes) {
        EXPECT_EQ(DeviceCatalogueRowAt(row)->options.size(), size) << row;
    }
}

// Key to offset and back must return the same key. Offsets are in seconds, and the two directions
// treat unknown input differently: a key outside 0 to 37 falls back to offset 0, while an offset
// not in the list, such as 3000, gives no key at all.
TEST(DeviceCatalogueTest, TimeZoneAndRegionListsAgreeWithTheirFormatters) {
    for (int key = 0; key < kTimeZoneCount; ++key) {
        const DeviceOption& zone = kTimeZoneOptions[static_cast<std::size_t>(key)];
        EXPECT_EQ(zone.text, TimeZoneText(zone.value)) << key;
        EXPECT_EQ(TimeZoneKey(zone.value), key);
        EXPECT_EQ(TimeZoneOffsetForKey(key), zone.value);
    }
    EXPECT_EQ(TimeZoneOffsetForKey(38), 0);
    EXPECT_EQ(TimeZoneOffsetForKey(-1), 0);
    EXPECT_EQ(TimeZoneKey(3000), std::nullopt);

    const auto regions = DeviceCatalogueRowAt(51)->options;
    // Equal sizes are required before the loop indexes both lists with one counter.
    ASSERT_EQ(regions.size(), LoRaRegionNames().size());
    for (std::size_t code = 0; code < regions.size(); ++code) {
        EXPECT_EQ(regions[code].text, LoRaRegionNames()[code]);
        // The stored region code is the position in the list, so reordering the names would change
        // the meaning of stored values.
        EXPECT_EQ(regions[code].value, static_cast<std::int32_t>(code));
    }
}

}  // namespace
}  // namespace kavrim
