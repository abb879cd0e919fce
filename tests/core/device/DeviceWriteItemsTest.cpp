// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CaseName.h"
#include "core/device/DeviceWriteItems.h"

namespace kavrim {
namespace {

using test::PrintTo;

// Checks which items a write request asks for, and the words used for the status of an item. Each
// case changes a fresh DeviceWriteRequest through its ask function, and RequestedDeviceWriteItems
// must then list names with item indexes in write order, whatever the order of the assignments.
// WriteStatusText is checked apart from this with plain numbers.
struct ItemsCase {
    const char* name;
    std::function<void(DeviceWriteRequest&)> ask;
    std::vector<DeviceWriteItem> expected;
};

class RequestedDeviceWriteItemsTest : public testing::TestWithParam<ItemsCase> {};

// The vectors are compared element by element, so an item in the wrong place fails just as a
// missing one does. The first case shows that a default request asks for nothing.
TEST_P(RequestedDeviceWriteItemsTest, ListsTheAskedItemsInWriteOrder) {
    DeviceWriteRequest request;
    GetParam().ask(request);
    EXPECT_EQ(RequestedDeviceWriteItems(request), GetParam().expected);
}

// Clearing the journals carries std::nullopt in place of an item index, and it comes last even
// when it is set first.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestedDeviceWriteItemsTest,
    testing::Values(ItemsCase{"Nothing", [](DeviceWriteRequest&) {}, {}},
                    ItemsCase{"EverythingInWriteOrder",
                              [](DeviceWriteRequest& r) {
                                  // Set in another order than the engine writes them.
                                  r.clearJournals = r.writeLoRaWan = r.writeCommunication = true;
                                  // A channel record's index is kItemChannelRecord0 plus its
                                  // number, so record 7 gets kItemChannelRecord0 + 7. Records 1 to
                                  // 6 are not asked for and leave no gap entries in the list.
                                  r.writeCommon = r.writeChannelRecord[7] =
                                      r.writeChannelRecord[0] = true;
                                  r.writeSerialNumber = r.writeVerificationDate = true;
                                  r.setClock = r.writeAddress = true;
                              },
                              {{"modbus_address", kItemModbusAddress},
                               {"clock", kItemClock},
                               {"verification_date", kItemVerificationDate},
                               {"serial_number", kItemSerialNumber},
                               {"channel_record_0", kItemChannelRecord0},
                               {"channel_record_7", kItemChannelRecord0 + 7},
                               {"common", kItemCommon},
                               {"communication", kItemCommunication},
                               {"lorawan", kItemLoRaWan},
                               {"clear_journals", std::nullopt}}},
                    ItemsCase{"ClockAndClearingAlone",
                              [](DeviceWriteRequest& r) { r.setClock = r.clearJournals = true; },
                              {{"clock", kItemClock}, {"clear_journals", std::nullopt}}},
                    ItemsCase{"OneChannelRecord",
                              [](DeviceWriteRequest& r) { r.writeChannelRecord[3] = true; },
                              {{"channel_record_3", kItemChannelRecord0 + 3}}},
                    ItemsCase{"CommunicationBlockAlone",
                              [](DeviceWriteRequest& r) { r.writeCommunication = true; },
                              {{"communication", kItemCommunication}}}),
    test::CaseName{});

TEST(WriteStatusTextTest, NamesEveryStatusAndTreatsUnknownAsNotAttempted) {
    // The numbers 3 and -1 test the fallback only as long as neither equals one of the three
    // status constants. A new status with the value 3 would need another number here.
    const std::vector<std::pair<std::int32_t, std::string_view>> cases = {
        {kNotAttempted, "not attempted"},
        {kWritten, "written"},
        {kWriteFailed, "failed"},
        {3, "not attempted"},
        {-1, "not attempted"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(WriteStatusText(status), text) << status;
    }
}

}  // namespace
}  // namespace kavrim
