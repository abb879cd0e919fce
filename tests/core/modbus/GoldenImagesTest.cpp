// SPDX-License-Identifier: GPL-3.0-or-later
// Byte images of the detector's structures, typed by hand from the register description (its
// offsets, widths and byte order, not the code's tables), decoded and rebuilt through the
// tables that the tool and the stand-in detector share. A wrong offset in a table passes every
// end-to-end test, since both ends use it; it fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/JournalRecordImages.h"

namespace kavrim::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An image of `size` zero bytes with the given bytes and texts laid in at hand-typed offsets.
class HandImage {
  public:
    // The zero fill matters: a field that a test does not lay in is expected to decode as 0, and
    // the rest of a text field after its last character is zero too.
    explicit HandImage(std::size_t size) : bytes_(size, 0) {}
    // Neither this nor Text checks bounds or grows the vector, so offset plus length must stay
    // within the size given to the constructor. Both return the image itself so that calls can be
    // chained; a later call over the same bytes overwrites the earlier one.
    HandImage& At(std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    // Copies the characters only, without a terminator. "KT-0042" at offset 4 fills bytes 4 to 10,
    // and the zeros after it come from the constructor.
    HandImage& Text(std::size_t offset, std::string_view text) {
        std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    // The reference is valid only while the image lives. Tests that chain calls on a temporary
    // store the result in a Bytes value, which copies it before the temporary goes away at the end
    // of the statement; a reference there would dangle.
    const Bytes& Get() const { return bytes_; }

  private:
    Bytes bytes_;
};

// A number field of an ImageField table and the value the hand image holds in it.
struct Expected {
    // Comes from the shared layout table, so its offset and width are what is being tested; only
    // the value beside it is typed by hand.
    layout::ImageField field;
    // Holds the 32-bit pattern, whatever the field means: a float 20.0 is written as 0x41A00000
    // and a signed -52 as 0xFFFFFFCC.
    std::uint32_t value;
};

// Every field decodes to its value, and setting every field in a zero image rebuilds the
// hand image byte for byte.
void CheckImageFields(const Bytes& hand, std::initializer_list<Expected> fields) {
    // Starts from zeros rather than from a copy of the hand image, so a non-zero byte that no
    // listed field stores stays different and fails the comparison at the end.
    Bytes rebuilt(hand.size(), 0);
    for (const Expected& expected : fields) {
        SCOPED_TRACE(std::string(expected.field.name));
        // Loading reads the hand image while storing goes to the separate rebuilt one, so a fault
        // in either direction shows up on its own.
        EXPECT_EQ(layout::LoadField(hand, expected.field), expected.value);
        layout::StoreField(rebuilt, expected.field, expected.value);
    }
    // Also catches a store that spills into a neighbouring field. It can't notice a field missing
    // from the list if its bytes are zero, which is why several tests compare the size of the
    // table as well.
    EXPECT_EQ(rebuilt, hand);
}

// The same for a parameter block's table of profile keys: numbers and texts; raw byte fields
// are compared as bytes.
struct ExpectedBlockField {
    // Looked up in the block's table, so the entries may stand in another order than the table's.
    std::string_view key;
    // Compared only for the two integer kinds; for texts and raw bytes it is a filler that lets
    // the later members be given by position.
    std::uint32_t number = 0;
    std::string_view text = {};
    // Must be as long as the field in the table, because it is compared with a slice of exactly
    // that size.
    Bytes bytes = {};
};

void CheckBlockFields(const Bytes& hand, std::span<const BlockField> table,
                      std::initializer_list<ExpectedBlockField> fields) {
    // A mismatch is reported without stopping, so the fields that are listed still get checked.
    // Equal counts prove full coverage only as long as no key is listed twice.
    EXPECT_EQ(fields.size(), table.size()) << "every field of the block is checked";
    Bytes rebuilt(hand.size(), 0);
    for (const ExpectedBlockField& expected : fields) {
        SCOPED_TRACE(std::string(expected.key));
        const BlockField* field = FindBlockField(table, expected.key);
        // Stops before the null pointer is used. A fatal assertion returns from this helper only:
        // the remaining fields and the final comparison are skipped, but the calling test goes on.
        ASSERT_NE(field, nullptr);
        // The kind is taken from the table, not from the expected entry. A text field marked as a
        // number there would be compared with the entry's default number 0 instead of its text.
        switch (field->kind) {
            case FieldKind::kInt32:
            case FieldKind::kUInt32:
                // Signed fields are compared by bit pattern too: the Timezone bytes B0 B9 FF FF
                // are 0xFFFFB9B0, which is -18000 converted to an unsigned 32-bit number.
                EXPECT_EQ(GetNumberField(hand, *field), expected.number);
                SetNumberField(rebuilt, *field, expected.number);
                break;
            case FieldKind::kText:
                EXPECT_EQ(GetTextField(hand, *field), expected.text);
                SetTextField(rebuilt, *field, expected.text);
                break;
            case FieldKind::kBytes: {
                // The slice is cut with the offset and size from the table, so a wrong offset
                // gives other bytes and a wrong size gives another length.
                const Bytes held(
                    hand.begin() + static_cast<std::ptrdiff_t>(field->offset),
                    hand.begin() + static_cast<std::ptrdiff_t>(field->offset + field->size));
                EXPECT_EQ(held, expected.bytes);
                // Writes the expected bytes and not the slice just read: copying the slice back to
                // the same place would match the hand image whatever offset the table had.
                std::copy(expected.bytes.begin(), expected.bytes.end(),
                          rebuilt.begin() + static_cast<std::ptrdiff_t>(field->offset));
                break;
            }
        }
    }
    // For texts this covers the padding as well, since SetTextField must leave the bytes after the
    // last character zero to match.
    EXPECT_EQ(rebuilt, hand);
}

TEST(GoldenImagesTest, CommonBlock) {
    // Seventeen four-byte fields make 68 bytes. Nothing is laid in at offset 36, so those bytes
    // stay zero and stand for SignalsCancel, which is expected to be 0 below. Multi-byte numbers
    // are low byte first: 2C 01 is 0x012C, or 300.
    const Bytes hand = HandImage(68)
                           .At(0, {0x7F, 0x00, 0x00, 0x00})  // SensorsMask 127
                           .At(4, {0xB0, 0xB9, 0xFF, 0xFF})  // Timezone -18000 s
                           .At(8, {0x01, 0, 0, 0})           // Language
                           .At(12, {0x02, 0, 0, 0})          // Theme
                           .At(16, {0x01, 0, 0, 0})          // Autoc
                           .At(20, {0x3C, 0, 0, 0})          // MePeriod 60 s
                           .At(24, {0x2C, 0x01, 0, 0})       // StorePeriod 300 s
                           .At(28, {0x05, 0, 0, 0})          // Sound
                           .At(32, {0x01, 0, 0, 0})          // Vibro
                           .At(40, {0x0F, 0, 0, 0})          // Sleep 15 min
                           .At(44, {0x50, 0, 0, 0})          // Brightness 80
                           .At(48, {0x14, 0, 0, 0})          // LopoBrightness 20
                           .At(52, {0x07, 0, 0, 0})          // Environment
                           .At(56, {0x01, 0, 0, 0})          // GnssEnable
                           .At(60, {0x1E, 0, 0, 0})          // GnssTc 30
                           .At(64, {0x01, 0, 0, 0})          // ScreenAuto
                           .Get();
    CheckBlockFields(hand, kCommonBlockFields,
                     {{"SensorsMask", 127},
                      {"Timezone", static_cast<std::uint32_t>(-18000)},
                      {"Language", 1},
                      {"Theme", 2},
                      {"Autoc", 1},
                      {"MePeriod", 60},
                      {"StorePeriod", 300},
                      {"Sound", 5},
                      {"Vibro", 1},
                      {"SignalsCancel", 0},
                      {"Sleep", 15},
                      {"Brightness", 80},
                      {"LopoBrightness", 20},
                      {"Environment", 7},
                      {"GnssEnable", 1},
                      {"GnssTc", 30},
                      {"ScreenAuto", 1}});
    // The accessors below take the block type rather than a byte vector. The copy relies on the
    // block holding at least the 68 bytes of the hand image.
    CommonBlock block{};
    std::copy(hand.begin(), hand.end(), block.begin());
    // Here the value must come out signed, while the table check above compared only its unsigned
    // pattern.
    EXPECT_EQ(GetCommonField(block, CommonField::kTimezone), -18000);
    // The expected 7 is the number of bits set in the SensorsMask value 0x7F.
    EXPECT_EQ(PolledChannelCount(block), 7);
}

TEST(GoldenImagesTest, CommunicationBlock) {
    // The gap up to the next offset is the room for each text: CommName has 16 bytes from 4 to 19,
    // WiFiSsid has 32 from 28 to 59, and MqttTopic takes the last 32. The longest address here
    // uses 13 of its 16 bytes, so padding is tested with every text.
    const Bytes hand = HandImage(232)
                           .At(0, {0x01, 0, 0, 0})  // CommMode: Bluetooth
                           .Text(4, "KT-0042")
                           .At(20, {0x78, 0, 0, 0})  // CommTimeout 120 s
                           .At(24, {0x14, 0, 0, 0})  // RfPower 20
                           .Text(28, "plant-net")
                           .Text(60, "s3cret!")
                           .Text(92, "192.168.4.100")
                           .At(108, {0xF6, 0x01, 0, 0})  // DevicePort 502
                           .Text(112, "meter")
                           .Text(144, "pw")
                           .Text(176, "10.0.0.5")
                           .At(192, {0x5B, 0x07, 0, 0})  // MqttPort 1883
                           .At(196, {0x01, 0, 0, 0})     // MqttQos
                           .Text(200, "kt/42")
                           .Get();
    // The 0 before each text only fills the number's position and is not compared. Ports are read
    // low byte first: F6 01 is 0x01F6, or 502, and 5B 07 is 0x075B, or 1883.
    CheckBlockFields(hand, kCommunicationBlockFields,
                     {{"CommMode", 1},
                      {"CommName", 0, "KT-0042"},
                      {"CommTimeout", 120},
                      {"RfPower", 20},
                      {"WiFiSsid", 0, "plant-net"},
                      {"WiFiPass", 0, "s3cret!"},
                      {"DeviceIp", 0, "192.168.4.100"},
                      {"DevicePort", 502},
                      {"MqttUser", 0, "meter"},
                      {"MqttPassword", 0, "pw"},
                      {"MqttIp", 0, "10.0.0.5"},
                      {"MqttPort", 1883},
                      {"MqttQos", 1},
                      {"MqttTopic", 0, "kt/42"}});
}

TEST(GoldenImagesTest, LoRaWanBlock) {
    // The byte arrays are expected in the order in which they lie in the block. LoRaDevAddr
    // differs: it is a number, so its bytes DA 1B 01 26 read as 0x26011BDA.
    const Bytes joinEui = {0x70, 0xB3, 0xD5, 0x7E, 0xD0, 0x00, 0x00, 0x01};
    const Bytes appKey = {0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6,
                          0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C};
    const Bytes nwkKey = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    // A named image, unlike in the other tests, so the reference that Get returns stays valid
    // while CheckBlockFields uses it.
    HandImage image(64);
    // The arrays are written out again because At takes an initializer list and can't be given the
    // vectors above. Both copies must be changed together.
    image
        .At(0, {0x01, 0, 0, 0})                                         // LoRaMode
        .At(4, {0x03, 0, 0, 0})                                         // LoRaRegion
        .At(8, {0x01, 0, 0, 0})                                         // LoRaActivation ABP
        .At(12, {0xDA, 0x1B, 0x01, 0x26})                               // LoRaDevAddr
        .At(16, {0x70, 0xB3, 0xD5, 0x7E, 0xD0, 0x00, 0x00, 0x01})       // LoRaJoinEUI
        .At(24, {0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB,  // LoRaAppKey
                 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C})
        .At(40, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,  // LoRaNwkKey
                 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF})
        .At(56, {0x58, 0x02, 0, 0})  // LoRaTxPeriod 600 s
        .At(60, {0x04, 0, 0, 0});    // LoRaDataRate DR3
    CheckBlockFields(image.Get(), kLoRaWanBlockFields,
                     {{"LoRaMode", 1},
                      {"LoRaRegion", 3},
                      {"LoRaActivation", 1},
                      {"LoRaDevAddr", 0x26011BDA},
                      {"LoRaJoinEUI", 0, {}, joinEui},
                      {"LoRaAppKey", 0, {}, appKey},
                      {"LoRaNwkKey", 0, {}, nwkKey},
                      {"LoRaTxPeriod", 600},
                      {"LoRaDataRate", 4}});
}

TEST(GoldenImagesTest, ChannelRecord) {
    using namespace layout::channel_record;
    // Eight one-byte fields come first, then six four-byte ones. The floats are IEEE 754 singles
    // with the low byte first, so 00 00 A0 43 is 0x43A00000, or 320.0.
    const Bytes hand = HandImage(32)
                           .At(0, {14, 1, 1, 2, 1, 1, 0xFF, 0xFF})
                           .At(8, {0x00, 0x00, 0x00, 0x00})   // lower limit 0.0
                           .At(12, {0x00, 0x00, 0xA0, 0x43})  // upper limit 320.0
                           .At(16, {0x00, 0x00, 0xA0, 0x41})  // upper threshold 1: 20.0
                           .At(20, {0x00, 0x00, 0xC8, 0x42})  // upper threshold 2: 100.0
                           .At(24, {0xFF, 0xFF, 0xFF, 0xFF})  // lower thresholds: none
                           .At(28, {0xFF, 0xFF, 0xFF, 0xFF})
                           .Get();
    // Fatal, because the fields below would otherwise be loaded from an image whose length does
    // not fit the layout.
    ASSERT_EQ(hand.size(), kSize);
    // Limits and thresholds are compared as bit patterns. An absent threshold is 0xFFFFFFFF, which
    // as a float is a NaN and would not compare equal even to itself.
    CheckImageFields(hand, {{kSubstance, 14},
                            {kUnit, 1},
                            {kDisplayUnit, 1},
                            {kSensorType, 2},
                            {kPollingEnabled, 1},
                            {kAutoCalibration, 1},
                            {kFiller1, 255},
                            {kFiller2, 255},
                            {kLowerLimit, 0},
                            {kUpperLimit, 0x43A00000},
                            {kUpperThreshold1, 0x41A00000},
                            {kUpperThreshold2, 0x42C80000},
                            {kLowerThreshold1, 0xFFFFFFFF},
                            {kLowerThreshold2, 0xFFFFFFFF}});
    // CheckImageFields sees only the list it is given. This count makes the test fail when a field
    // is added to the table without a value being added here.
    EXPECT_EQ(kFields.size(), 14u);
}

TEST(GoldenImagesTest, EnvironmentBlock) {
    using namespace layout::environment_block;
    // The two one-byte battery fields at 12 and 13 shift what follows off a four-byte boundary:
    // the voltage starts at 14 and the battery temperature at 18, which gives 22 bytes in all. F3
    // 0F is 0x0FF3, or 4083.
    const Bytes hand = HandImage(22)
                           .At(0, {0x00, 0x00, 0xAC, 0x41})   // 21.5 C
                           .At(4, {0x00, 0x00, 0x34, 0x42})   // 45.0 %
                           .At(8, {0x00, 0x80, 0xCA, 0x42})   // 101.25 kPa
                           .At(12, {0x02, 0x57})              // battery state 2, charge 87 %
                           .At(14, {0xF3, 0x0F, 0x00, 0x00})  // 4083 mV
                           .At(18, {0xCC, 0xFF, 0xFF, 0xFF})  // -5.2 C in tenths
                           .Get();
    ASSERT_EQ(hand.size(), kSize);
    // The first three values are float patterns, but the battery temperature is a signed integer
    // in tenths: -5.2 becomes -52, or 0xFFFFFFCC, matching the bytes CC FF FF FF.
    CheckImageFields(hand, {{kTemperature, 0x41AC0000},
                            {kHumidity, 0x42340000},
                            {kPressure, 0x42CA8000},
                            {kBatteryState, 2},
                            {kBatteryCharge, 87},
                            {kBatteryVoltage, 4083},
                            {kBatteryTemperature, static_cast<std::uint32_t>(-52)}});
    EXPECT_EQ(kFields.size(), 7u);
}

TEST(GoldenImagesTest, PositionBlock) {
    using namespace layout::position_block;
    // Both coordinates are exact in binary (55.75 and 37.625), so their patterns involve no
    // rounding.
    const Bytes hand = HandImage(16)
                           .At(0, {0x00, 0x00, 0x5F, 0x42})  // latitude 55.75
                           .At(4, {0x00, 0x80, 0x16, 0x42})  // longitude 37.625
                           .At(8, {0x01, 0, 0, 0})           // GLONASS
                           .At(12, {0x09, 0, 0, 0})
                           .Get();
    ASSERT_EQ(hand.size(), kSize);
    // The reserved word is given a 9 so that its offset is tested too; a zero would match the
    // untouched bytes around it.
    CheckImageFields(
        hand, {{kLatitude, 0x425F0000}, {kLongitude, 0x42168000}, {kGlonass, 1}, {kReserved, 9}});
}

TEST(GoldenImagesTest, JournalIndexBlock) {
    using namespace layout::journal_index_block;
    // Two groups of three words, events first and then measurements. Offset 12 is not laid in, so
    // the oldest measurement is expected to be 0.
    const Bytes hand = HandImage(24)
                           .At(0, {0xE8, 0x03, 0, 0})  // event oldest 1000
                           .At(4, {0x05, 0, 0, 0})     // event write position 5
                           .At(8, {0xF2, 0x03, 0, 0})  // event capacity 1010
                           .At(16, {0x28, 0, 0, 0})    // measurement write position 40
                           .At(20, {0x64, 0, 0, 0})    // measurement capacity 100
                           .Get();
    ASSERT_EQ(hand.size(), kSize);
    CheckImageFields(hand, {{kEventOldest, 1000},
                            {kEventWrite, 5},
                            {kEventCapacity, 1010},
                            {kMeOldest, 0},
                            {kMeWrite, 40},
                            {kMeCapacity, 100}});
}

TEST(GoldenImagesTest, CommandRegister) {
    using namespace layout::command_register;
    // Clear both journals, still executing.
    const Bytes hand = HandImage(4).At(0, {0x05, 0x00, 0x03, 0x01}).Get();
    // Three fields share the four bytes, so the rebuilt image also shows whether storing one of
    // them disturbs another. Byte 1 is zero in the hand image and must stay so.
    CheckImageFields(hand, {{kCode, 5}, {kArgument, 3}, {kExecuting, 1}});
}

TEST(GoldenImagesTest, EventJournalRecord) {
    const Bytes hand = HandImage(16)
                           .At(0, {0x80, 0x5B, 0x67, 0x66})  // time 0x66675B80
                           .At(4, {0x15, 0, 0, 0})           // event code 21
                           .At(8, {0x03, 0, 0, 0})           // channel 3
                           .At(12, {0x00, 0x00, 0xA0, 0x41})
                           .Get();
    const auto record = DecodeJournalRecord(hand);
    // Fatal, since the record is dereferenced on the next lines and must not be when decoding gave
    // nothing.
    ASSERT_TRUE(record);
    // The value stays a raw pattern, 0x41A00000 for 20.0. The outer parentheses keep the macro
    // from splitting the braced list at its commas.
    EXPECT_EQ(*record, (ModbusJournalRecord{0x66675B80, 21, 3, 0x41A00000}));
    // Encodes the decoded record, so a field lost in decoding would also be missing from the
    // rebuilt bytes.
    const auto rebuilt = EncodeJournalRecord(*record);
    EXPECT_EQ(Bytes(rebuilt.begin(), rebuilt.end()), hand);
}

TEST(GoldenImagesTest, MeasurementJournalRecord) {
    // Slot 1 holds the "none" pattern and slot 3 a real 0.0, so the test fails if the two are ever
    // mixed up in decoding or encoding.
    const Bytes hand = HandImage(32)
                           .At(0, {0x80, 0x5B, 0x67, 0x66})   // time
                           .At(4, {0x00, 0x00, 0xA0, 0x41})   // slot 0: 20.0
                           .At(8, {0xFF, 0xFF, 0xFF, 0xFF})   // slot 1: none
                           .At(12, {0x00, 0x00, 0xAC, 0x41})  // slot 2: 21.5
                           .At(16, {0x00, 0x00, 0x00, 0x00})  // slot 3: 0.0
                           .At(20, {0x00, 0x00, 0x5F, 0x42})  // latitude 55.75
                           .At(24, {0x00, 0x80, 0x16, 0x42})  // longitude 37.625
                           .At(28, {0x01, 0x00, 0x01, 0x90})  // flags
                           .Get();
    const auto record = DecodeMeJournalRecord(hand);
    ASSERT_TRUE(record);
    ModbusMeJournalRecord expected;
    expected.time = 0x66675B80;
    // Raw patterns in slot order; an empty slot keeps its 0xFFFFFFFF and is not turned into a
    // zero.
    expected.readings = {0x41A00000, 0xFFFFFFFF, 0x41AC0000, 0};
    expected.latitude = 0x425F0000;
    expected.longitude = 0x42168000;
    // The four flag bytes 01 00 01 90 are read as one number with the low byte first, which puts
    // 0x90 at the top.
    expected.flags = 0x90010001;
    EXPECT_EQ(*record, expected);
    const auto rebuilt = EncodeMeJournalRecord(*record);
    EXPECT_EQ(Bytes(rebuilt.begin(), rebuilt.end()), hand);
}

}  // namespace
}  // namespace kavrim::test
