// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "core/device/DeviceWriteRequestBuilder.h"

namespace kavrim {
namespace {

// Expected block images are built from the detector's layout written out here, not from the
// field tables the builder uses, so that a wrong offset or width shows.
template <std::size_t N>
void PutLe32(std::array<std::uint8_t, N>& block, std::size_t offset, std::uint32_t value) {
    // Lowest byte first: 0x1A2B is stored as 2B 1A 00 00.
    for (std::size_t i = 0; i < 4; ++i) {
        block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Writes a text or byte field as the builder must leave it, with zeros after the value. The whole
// field is cleared first, so nothing of the pattern that was read stays behind the value. The copy
// is not limited to size, so the caller must pass bytes that fit.
template <std::size_t N>
void PutBytes(std::array<std::uint8_t, N>& block, std::size_t offset, std::size_t size,
              std::string_view bytes) {
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(offset), size, std::uint8_t{0});
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

DeviceGroupSwitches Only(std::initializer_list<DeviceGroup> groups) {
    // The braces start every switch at false, so only the groups listed are checked.
    DeviceGroupSwitches switches{};
    for (const DeviceGroup group : groups) {
        SetChecked(switches, group, true);
    }
    return switches;
}

// Each test changes profile_, builds a request from some checked groups, and compares whole blocks
// with an expected image. An image that starts from read_ proves that the other fields are kept;
// one that starts from zeros proves that the groups cover the whole block.
class DeviceWriteRequestBuilderTest : public testing::Test {
  protected:
    void SetUp() override {
        // What the detector sent: every common field 1000 + its index, the other two blocks
        // filled with a pattern the profile never produces.
        for (std::size_t field = 0; field < 17; ++field) {
            // Field n lies at offset 4 * n, so the field at offset 40 is number 10 and holds 1010.
            // A value in the wrong place is therefore easy to recognise.
            PutLe32(read_.common, 4 * field, static_cast<std::uint32_t>(1000 + field));
        }
        read_.communication.fill(0xA5);
        read_.lorawan.fill(0x5A);
        // The builder asks for nothing unless all three blocks are valid, even if the checked
        // groups touch only one of them.
        read_.commonValid = read_.communicationValid = read_.lorawanValid = true;
    }

    // Uses profile_ as it is at the time of the call, so a test must set its values first.
    DeviceWriteRequest Build(const DeviceGroupSwitches& groups) const {
        return BuildDeviceWriteRequest(profile_, groups, identification_, read_);
    }

    DeviceState read_;
    DeviceProfile profile_;
    DeviceIdentification identification_{41, {5, 3, 2024}};
};

TEST_F(DeviceWriteRequestBuilderTest, ScreenGroupAloneChangesOnlyItsFields) {
    profile_.sleep = 10;
    profile_.brightness = 20;
    profile_.screenAuto = 0;
    profile_.lopoBrightness = 7;
    const DeviceWriteRequest request = Build(Only({DeviceGroup::kScreen}));

    // The screen fields do not all lie together: three are at 40 to 51 and the automatic switch is
    // at 64. Fields 13 to 15 in between must keep 1013 to 1015.
    CommonBlock expected = read_.common;
    PutLe32(expected, 40, 10);
    PutLe32(expected, 44, 20);
    PutLe32(expected, 48, 7);
    PutLe32(expected, 64, 0);
    EXPECT_EQ(request.common, expected);
    EXPECT_TRUE(request.writeCommon);
    EXPECT_FALSE(request.writeCommunication);
    EXPECT_FALSE(request.writeLoRaWan);
    EXPECT_FALSE(request.writeSerialNumber);
    EXPECT_FALSE(request.writeVerificationDate);
    EXPECT_FALSE(request.setClock);
    EXPECT_FALSE(request.clearJournals);
}

TEST_F(DeviceWriteRequestBuilderTest, UncheckedScreenGroupWritesBackWhatWasRead) {
    profile_.sleep = 10;
    profile_.brightness = 20;
    DeviceGroupSwitches groups = kAllDeviceGroupsChecked;
    SetChecked(groups, DeviceGroup::kScreen, false);
    const DeviceWriteRequest request = Build(groups);

    // The profile holds 10 and 20 for two of these fields, while the detector sent 1010 and 1011,
    // so a builder that ignored the switch would fail here.
    for (const std::size_t offset : {40u, 44u, 48u, 64u}) {
        EXPECT_TRUE(std::equal(request.common.begin() + offset, request.common.begin() + offset + 4,
                               read_.common.begin() + offset))
            << offset;
    }
    // The other groups are still checked, and between them they need all three blocks.
    EXPECT_TRUE(request.writeCommon && request.writeCommunication && request.writeLoRaWan);
}

TEST_F(DeviceWriteRequestBuilderTest, IdentificationAndChannelGroups) {
    profile_.timezone = -12600;
    profile_.language = 1;
    profile_.theme = 0;
    profile_.sensorsMask = 3;
    profile_.autoc = 5;  // the detector takes 0 or 1
    profile_.mePeriod = 10;
    profile_.storePeriod = 60;
    const DeviceWriteRequest request = Build(Only({DeviceGroup::kCommons, DeviceGroup::kChannels}));

    EXPECT_TRUE(request.writeSerialNumber);
    EXPECT_EQ(request.serialNumber, "00000041");
    EXPECT_TRUE(request.writeVerificationDate);
    EXPECT_EQ(request.verificationDate, 1709596800u);  // 2024-03-05 00:00 counted as UTC
    // The two groups fill the first seven fields, at offsets 0 to 24. The autoc value 5 is stored
    // as 1 at offset 16, and the fields from offset 28 on stay as read.
    CommonBlock expected = read_.common;
    PutLe32(expected, 0, 3);
    PutLe32(expected, 4, static_cast<std::uint32_t>(-12600));
    PutLe32(expected, 8, 1);
    PutLe32(expected, 12, 0);
    PutLe32(expected, 16, 1);
    PutLe32(expected, 20, 10);
    PutLe32(expected, 24, 60);
    EXPECT_EQ(request.common, expected);
    // An unchecked block is still filled with what was read, but its write flag stays false.
    EXPECT_EQ(request.communication, read_.communication);
    EXPECT_FALSE(request.writeCommunication);
}

TEST_F(DeviceWriteRequestBuilderTest, CommunicationBlockByteExact) {
    profile_.commMode = 1;
    profile_.commName = "Прибор";
    profile_.commTimeout = 900;
    profile_.rfPower = 3;
    profile_.wiFiSsid = "ap";
    profile_.wiFiPass = "password1";
    profile_.deviceIp = "10.0.0.2";
    profile_.devicePort = 1502;
    profile_.mqttUser = "u";
    profile_.mqttPassword = "";
    profile_.mqttIp = "10.0.0.1";
    profile_.mqttPort = 8883;
    profile_.mqttQos = 2;
    profile_.mqttTopic = "t";
    const DeviceWriteRequest request = Build(
        Only({DeviceGroup::kModbus, DeviceGroup::kWiFi, DeviceGroup::kIp, DeviceGroup::kMqtt}));

    // Starts from zeros instead of the block that was read: the four groups cover every field, so
    // a single 0xA5 left over would fail the comparison.
    CommunicationBlock expected{};
    PutLe32(expected, 0, 1);
    // The profile holds this name as twelve bytes of UTF-8, but the field takes one byte for each
    // letter, so six bytes are followed by ten zeros.
    PutBytes(expected, 4, 16, "\xCF\xF0\xE8\xE1\xEE\xF0");  // Windows-1251
    PutLe32(expected, 20, 900);
    PutLe32(expected, 24, 3);
    PutBytes(expected, 28, 32, "ap");
    PutBytes(expected, 60, 32, "password1");
    PutBytes(expected, 92, 16, "10.0.0.2");
    PutLe32(expected, 108, 1502);
    PutBytes(expected, 112, 32, "u");
    // An empty password must clear all 32 bytes, or the pattern from the detector would remain as
    // the password.
    PutBytes(expected, 144, 32, "");
    PutBytes(expected, 176, 16, "10.0.0.1");
    PutLe32(expected, 192, 8883);
    PutLe32(expected, 196, 2);
    PutBytes(expected, 200, 32, "t");
    EXPECT_EQ(request.communication, expected);
    EXPECT_TRUE(request.writeCommunication);
    EXPECT_FALSE(request.writeCommon);
    EXPECT_FALSE(request.writeLoRaWan);
    EXPECT_EQ(request.common, read_.common);
}

TEST_F(DeviceWriteRequestBuilderTest, OneCommunicationGroupKeepsTheRestOfTheBlock) {
    profile_.wiFiSsid = std::string(40, 's');  // longer than the field: cut, zero kept
    profile_.wiFiPass = "password1";
    const DeviceWriteRequest request = Build(Only({DeviceGroup::kWiFi}));

    CommunicationBlock expected = read_.communication;
    // Of the 40 characters 31 are kept, so the last byte of the 32-byte field stays zero and ends
    // the text.
    PutBytes(expected, 28, 32, std::string(31, 's'));
    PutBytes(expected, 60, 32, "password1");
    EXPECT_EQ(request.communication, expected);
}

TEST_F(DeviceWriteRequestBuilderTest, LoRaWanBlockByteExact) {
    profile_.loRaMode = 2;
    profile_.loRaRegion = 5;
    profile_.loRaActivation = 0;
    profile_.loRaDevAddr = "1a2B";
    profile_.loRaJoinEui = "2B5E807F99BC1A39";
    profile_.loRaAppKey = "ABC";  // odd: the last digit is a high nibble
    profile_.loRaNwkKey = "000102030405060708090A0B0C0D0E0F";
    profile_.loRaTxPeriod = 300;
    profile_.loRaDataRate = 0;
    const DeviceWriteRequest request = Build(Only({DeviceGroup::kLoRa}));

    LoRaWanBlock expected{};
    PutLe32(expected, 0, 2);
    PutLe32(expected, 4, 5);
    PutLe32(expected, 8, 0);
    // The address text is read as a number and stored lowest byte first, as 2B 1A 00 00. The
    // identifier and the keys below are stored in the order of their digits instead.
    PutLe32(expected, 12, 0x1A2B);
    PutBytes(expected, 16, 8, "\x2B\x5E\x80\x7F\x99\xBC\x1A\x39");
    // "ABC" becomes AB C0, and the other 14 bytes of the key are zero.
    PutBytes(expected, 24, 16, "\xAB\xC0");
    // Filled by a loop because this key begins with a zero byte: a string literal passed to
    // PutBytes would end there and copy nothing.
    for (std::size_t i = 0; i < 16; ++i) {
        expected[40 + i] = static_cast<std::uint8_t>(i);
    }
    PutLe32(expected, 56, 300);
    PutLe32(expected, 60, 0);
    EXPECT_EQ(request.lorawan, expected);
    EXPECT_TRUE(request.writeLoRaWan);
    EXPECT_FALSE(request.writeCommon);
    EXPECT_FALSE(request.writeCommunication);
}

TEST_F(DeviceWriteRequestBuilderTest, NothingWithoutAllThreeBlocksOrAGroup) {
    // One checked group is enough, provided that all three blocks were read.
    EXPECT_TRUE(DeviceWritePossible(read_, Only({DeviceGroup::kGnss})));
    EXPECT_FALSE(DeviceWritePossible(read_, Only({})));
    EXPECT_FALSE(Build(Only({})).AsksForAnything());

    bool DeviceState::*const flags[] = {&DeviceState::commonValid, &DeviceState::communicationValid,
                                        &DeviceState::lorawanValid};
    for (bool DeviceState::*flag : flags) {
        // A fresh copy in each pass, so that exactly one block is missing at a time.
        DeviceState partial = read_;
        partial.*flag = false;
        EXPECT_FALSE(DeviceWritePossible(partial, kAllDeviceGroupsChecked));
        // The builder must refuse by itself, even when the caller has not asked
        // DeviceWritePossible first. Otherwise fields of unchecked groups could be written from a
        // block that was never read.
        const DeviceWriteRequest request =
            BuildDeviceWriteRequest(profile_, kAllDeviceGroupsChecked, identification_, partial);
        EXPECT_FALSE(request.AsksForAnything());
    }
}

}  // namespace
}  // namespace kavrim
