// SPDX-License-Identifier: GPL-3.0-or-later
// How read and write outcomes change the SensorState, its field table, its copy and its reset.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/sensorproto/SensorStateFields.h"
#include "core/sensorproto/SensorStateStore.h"
#include "core/sensorproto/SensorWriteRecord.h"

namespace kavrim::test {
namespace {

using P = SensorParameter;

// Checks how read and write outcomes land in a SensorState, and how its numbered fields are looked
// up, copied and emptied. The store tests build a request, an outcome flag and a reply by hand,
// pass them to StoreRead, or to BeginWrite and StoreWrite, and compare texts and valid flags, so
// no link is involved. Answer and Fault make the two kinds of reply, which differ in the leading
// bool. Several tests store more than once into the same state, because what an earlier outcome
// leaves behind is the point. The last tests walk the field table and hold it against the
// parameter table.
SensorReply Answer(std::vector<std::string> values) {
    return {false, std::move(values)};
}
SensorReply Fault(std::string flags) {
    return {true, {std::move(flags)}};
}
const SensorReply kNoAnswer;

TEST(SensorStateStoreTest, ValueAndFaultExcludeEachOther) {
    SensorState state;
    StoreRead(state, {P::DT, 1, true}, true, Fault("0000000000010000"));
    EXPECT_FALSE(state.concentration.valid);
    EXPECT_EQ(state.concentration.text, "");
    EXPECT_TRUE(state.concentrationFault.valid);
    EXPECT_EQ(state.FaultMask(), 1u << 4);
    EXPECT_TRUE(state.HasValidFault());

    StoreRead(state, {P::DT, 1, true}, true, Answer({"12.5"}));
    EXPECT_TRUE(state.concentration.valid);
    EXPECT_EQ(state.concentration.text, "12.5");
    EXPECT_FALSE(state.concentrationFault.valid);
    EXPECT_EQ(state.concentrationFault.text, "");
    EXPECT_EQ(state.FaultMask(), 0u);
}

TEST(SensorStateStoreTest, ReadWithoutErrorPrefixAlsoEmptiesTheFault) {
    SensorState state;
    StoreRead(state, {P::DT, 1, true}, true, Fault("1"));
    // This request leaves out the third member, which the read before set to true. The fault still
    // has to go, so emptying it must not depend on that member.
    StoreRead(state, {P::DT}, false, kNoAnswer);
    EXPECT_FALSE(state.concentrationFault.valid);
    EXPECT_EQ(state.concentrationFault.text, "");
    EXPECT_FALSE(state.concentration.valid);
}

TEST(SensorStateStoreTest, FailedReadEmptiesTheField) {
    SensorState state;
    StoreRead(state, {P::PV, 3}, true, Answer({"1", "2", "3"}));
    StoreRead(state, {P::PV, 3}, false, kNoAnswer);
    EXPECT_FALSE(state.voltages.valid);
    EXPECT_EQ(state.voltages.texts, (std::array<std::string, 3>{"", "", ""}));
}

TEST(SensorStateStoreTest, OneValueReadEmptiesTheSecondText) {
    SensorState state;
    StoreRead(state, {P::TH, 2, true}, true, Answer({"450", "440"}));
    // Without the emptying, 440 would stand next to the new 400 as if both came from one reading.
    StoreRead(state, {P::TH, 1, true}, true, Answer({"400"}));
    EXPECT_EQ(state.heaterTemperatures.texts, (std::array<std::string, 2>{"400", ""}));
    EXPECT_TRUE(state.heaterTemperatures.valid);
}

TEST(SensorStateStoreTest, ReferenceResistancesByReadAndCalibration) {
    using Texts = std::array<std::string, 4>;
    SensorState state;
    // Reply order and slot order differ: reply items 0, 1, 2 and 3 go to slots 1, 3, 0 and 2, so
    // cat20 ends up first and plt last.
    StoreWrite(state, {P::R0, 1, 4}, true, Answer({"cat", "plt", "cat20", "plt20"}));
    EXPECT_EQ(state.referenceResistances.texts, (Texts{"cat20", "cat", "plt20", "plt"}));

    // A two-value read fills slots 0 and 2 and empties 1 and 3, which still held cat and plt from
    // the write.
    StoreRead(state, {P::R0, 2}, true, Answer({"c20", "p20"}));
    EXPECT_EQ(state.referenceResistances.texts, (Texts{"c20", "", "p20", ""}));

    // A two-value write uses other slots than a two-value read: its first item goes to slot 1, its
    // second to slot 0.
    StoreWrite(state, {P::R0, 1, 2}, true, Answer({"measured", "r20"}));
    EXPECT_EQ(state.referenceResistances.texts, (Texts{"r20", "measured", "", ""}));

    StoreRead(state, {P::R0}, true, Answer({"r20 only"}));
    EXPECT_EQ(state.referenceResistances.texts, (Texts{"r20 only", "", "", ""}));
    EXPECT_TRUE(state.referenceResistances.valid);
}

TEST(SensorStateStoreTest, FailedWriteLeavesTheFieldEmptyAndNotValid) {
    SensorState state;
    StoreRead(state, {P::WH}, true, Answer({"2"}));
    // BeginWrite takes the valid flag away before the outcome is known, so the old 2 no longer
    // counts while the write is under way.
    BeginWrite(state, {P::WH});
    EXPECT_FALSE(state.heating.valid);
    StoreWrite(state, {P::WH}, false, kNoAnswer);
    EXPECT_FALSE(state.heating.valid);
    EXPECT_EQ(state.heating.text, "");

    BeginWrite(state, {P::WH});
    StoreWrite(state, {P::WH}, true, Answer({"0"}));
    EXPECT_TRUE(state.heating.valid);
    EXPECT_EQ(state.heating.text, "0");
}

TEST(SensorStateStoreTest, CoefficientsHaveAFlagEach) {
    SensorState state;
    StoreRead(state, {P::K1}, true, Answer({"0.5"}));
    EXPECT_EQ(state.polynomial[1], "0.5");
    EXPECT_EQ(state.polynomialValid, (std::array<bool, 5>{false, true, false, false, false}));
    BeginWrite(state, {P::K1});
    EXPECT_FALSE(state.polynomialValid[1]);
}

TEST(SensorStateStoreTest, LowerExplosiveLimitWriteKeepsOneDecimal) {
    SensorState state;
    StoreWrite(state, {P::LE}, true, Answer({"12.34"}));
    EXPECT_EQ(state.lowerExplosiveLimit.text, "12.3");
    // A read keeps the text as the sensor sent it.
    StoreRead(state, {P::LE}, true, Answer({"4.40"}));
    EXPECT_EQ(state.lowerExplosiveLimit.text, "4.40");
}

TEST(SensorStateStoreTest, LogStartStoresNothing) {
    SensorState state;
    BeginWrite(state, {P::LS, 2, 2, false});
    StoreWrite(state, {P::LS, 2, 2, false}, true, Answer({"0", "1"}));
    EXPECT_EQ(FieldAt(std::as_const(state), 59).texts[0], "");
}

TEST(SensorStateStoreTest, WriteRecordMarksOnlyItsFieldsAndKeepsTheirTexts) {
    SensorState state;
    StoreRead(state, {P::CA}, true, Answer({"630-08-0"}));
    StoreRead(state, {P::UT}, true, Answer({"mgm3"}));
    StoreRead(state, {P::KS}, true, Answer({"Elchem"}));
    SensorWriteRecord record;
    record.items[kAnalyteCodeItem].write = true;
    record.items[kMeasurementUnitItem].write = true;
    // Marking drops the valid flag but keeps the text, unlike a failed StoreWrite, which empties
    // it. The sensor type has no item set in the record and so stays valid.
    MarkWriteRecordFields(state, record);
    EXPECT_FALSE(state.analyteCode.valid);
    EXPECT_EQ(state.analyteCode.text, "630-08-0");
    EXPECT_FALSE(state.measurementUnit.valid);
    EXPECT_TRUE(state.sensorType.valid);
}

TEST(SensorStateStoreTest, ClearingFaultFlagsKeepsValues) {
    SensorState state;
    StoreRead(state, {P::ST, 1, true}, true, Fault("1"));
    StoreRead(state, {P::SH, 1, true}, true, Answer({"45"}));
    state.ClearFaultFlags();
    EXPECT_EQ(state.FaultMask(), 0u);
    EXPECT_TRUE(state.ambientHumidity.valid);
}

TEST(SensorStateTest, CopyStaysWhenTheOriginalIsReset) {
    SensorState state;
    StoreRead(state, {P::KS}, true, Answer({"TcatPWR"}));
    const SensorState copy = state;
    // The reset comes after the copy, so a copy that shared its texts with the original would lose
    // its type here.
    state.Reset();
    EXPECT_EQ(copy.Type(), SensorType::TcatPWR);
    EXPECT_EQ(state.Type(), SensorType::Other);
    EXPECT_EQ(state.sensorType.text, "");
}

TEST(SensorStateTest, TypeTextThatIsNotValidCountsAsOther) {
    SensorState state;
    state.sensorType.text = "Semi";
    EXPECT_EQ(state.Type(), SensorType::Other);
    state.sensorType.valid = true;
    EXPECT_EQ(state.Type(), SensorType::Semi);
}

TEST(SensorStateFieldsTest, SixtyThreeFieldsInRecordOrderWithUniqueNames) {
    std::set<std::string_view> names;
    int number = 0;
    for (const SensorFieldInfo& field : SensorStateFields()) {
        // The counter is raised before the comparison, so numbers must start at 1 and have no
        // gaps; after the loop it equals the number of fields.
        EXPECT_EQ(field.number, ++number);
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
    }
    EXPECT_EQ(number, kSensorFieldCount);
    SensorState state;
    // 0 and 64 lie just outside the range 1 to 63. The lookup answers with a field that does not
    // exist, which callers can test before use.
    EXPECT_FALSE(FieldAt(state, 0).Exists());
    EXPECT_FALSE(FieldAt(state, 64).Exists());
}

TEST(SensorStateFieldsTest, EveryReadableParameterFillsAFieldOfItsOwn) {
    SensorState state;
    for (const SensorParameterInfo& info : SensorParameters()) {
        if (!info.readable) {
            EXPECT_FALSE(ValueFieldOf(state, info.parameter).Exists()) << info.code;
            continue;
        }
        const SensorFieldRef field = ValueFieldOf(state, info.parameter);
        ASSERT_TRUE(field.Exists()) << info.code;
        // The code serves as a marker. Comparing it right here would pass even if two parameters
        // shared a field; only after the whole loop would a later parameter have overwritten an
        // earlier one's text.
        field.texts[0] = std::string(info.code);
        EXPECT_EQ(FaultFieldOf(state, info.parameter).Exists(), info.errorAnswer) << info.code;
    }
    // Each parameter wrote its own text: no two share one.
    for (const SensorParameterInfo& info : SensorParameters()) {
        if (info.readable) {
            EXPECT_EQ(ValueFieldOf(std::as_const(state), info.parameter).texts[0], info.code);
        }
    }
}

TEST(SensorStateFieldsTest, ResetEmptiesEveryField) {
    SensorState state;
    for (int number = 1; number <= kSensorFieldCount; ++number) {
        // Fills the fields first, because a new state is already empty and a Reset that skipped a
        // field would go unnoticed.
        const SensorFieldRef field = FieldAt(state, number);
        for (std::string& text : field.texts) {
            text = "x";
        }
        field.SetValid(true);
    }
    state.Reset();
    for (int number = 1; number <= kSensorFieldCount; ++number) {
        const SensorFieldView field = FieldAt(std::as_const(state), number);
        EXPECT_FALSE(field.Valid()) << number;
        for (const std::string& text : field.texts) {
            EXPECT_EQ(text, "") << number;
        }
    }
}

}  // namespace
}  // namespace kavrim::test
