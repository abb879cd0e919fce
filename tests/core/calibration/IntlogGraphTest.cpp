// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/calibration/IntlogGraph.h"
#include "core/calibration/IntlogParameters.h"

namespace kavrim {
namespace {

// Checks how the parameter codes of an internal sensor log select graph series, list items and
// column names. BuildIntlogGraph takes the codes and the period from a SensorState, maps each code
// to a series id by sensor type, and turns the records into measurement points. The later tests
// check the mappings directly, since the same code can mean different things for different sensor
// types.
SensorIntlogRecord Record(const IntlogLine& texts) {
    return MakeIntlogRecord(texts);
}

// The parameters are three codes, P1 to P3, followed by the period. Both groups are marked valid,
// so a test that needs an invalid one clears the flag itself.
SensorState Sensor(const char* type, std::array<std::string, 4> parameters) {
    SensorState sensor;
    sensor.sensorType = {type, true};
    sensor.intlogParameters = {std::move(parameters), true};
    return sensor;
}

// A lone record leaves the whole result at its defaults: -1 for the ids and the time step, and no
// points.
TEST(IntlogGraphTest, OneRecordDrawsNothingTwoRecordsTwoPoints) {
    const SensorState sensor = Sensor("Semi", {"3", "0", "5", "19"});
    const IntlogGraph one = BuildIntlogGraph({Record({"1.5", "2", ""})}, sensor);
    EXPECT_EQ(one.seriesIds, (std::array<int, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(one.timeStep, -1);
    EXPECT_TRUE(one.points.Empty());

    // P1 = 3 (heater voltage, series 6), P2 none, P3 = 5 (sensor resistance, series 4): the
    // record's first text is P1's, its second P3's.
    const IntlogGraph two =
        BuildIntlogGraph({Record({"1.5", "", ""}), Record({"2.5", "3500", ""})}, sensor);
    EXPECT_EQ(two.seriesIds, (std::array<int, 4>{6, 4, -1, -1}));
    // The stored period is one less than the milliseconds it stands for, so 19 gives 20.
    EXPECT_EQ(two.timeStep, 20);
    // Each record keeps its point even when a text is empty, so the point index still matches the
    // time.
    ASSERT_EQ(two.points.Size(), 2U);
    EXPECT_FLOAT_EQ(two.points[0].Float(6), 1.5F);
    EXPECT_FALSE(two.points[0].valid[4]);  // an empty text is no value
    EXPECT_FLOAT_EQ(two.points[1].Float(4), 3500.0F);
}

TEST(IntlogGraphTest, NothingWithoutTypeParametersOrSeries) {
    // Two complete records are enough to draw, so an empty result can only come from the sensor
    // state.
    const SensorIntlog log = {Record({"1", "2", "3"}), Record({"4", "5", "6"})};
    SensorState noType = Sensor("Semi", {"1", "2", "3", "0"});
    // The type text stays in place, which shows that the valid flag decides and not the text.
    noType.sensorType.valid = false;
    SensorState noParameters = Sensor("Semi", {"1", "2", "3", "0"});
    noParameters.intlogParameters.valid = false;
    for (const SensorState& sensor :
         {noType, noParameters, Sensor("Semi", {"0", "0", "9", "0"}),
          Sensor("TcatPWR", {"1", "0", "0", "0"}), Sensor("Elchem", {"2", "3", "4", "0"})}) {
        // Ids fill the array from the front, as 6 and 4 do above although P2 is 0, so checking the
        // first place is enough.
        EXPECT_EQ(BuildIntlogGraph(log, sensor).seriesIds[0], -1);
    }
}

TEST(IntlogGraphTest, SeriesOfEachCode) {
    struct Case {
        SensorType type;
        std::int64_t code;
        std::optional<int> series;
    };
    // The type matters as much as the code: code 5 is series 4 for Semi but 8 for TcatPWR, and
    // code 2 has no series for TcatBrdg.
    const Case cases[] = {
        {SensorType::Semi, 1, 7},     {SensorType::Semi, 2, 5},     {SensorType::Semi, 3, 6},
        {SensorType::Semi, 4, 9},     {SensorType::Semi, 5, 4},     {SensorType::Semi, 6, 8},
        {SensorType::Semi, 0, {}},    {SensorType::TcatPWR, 1, {}}, {SensorType::TcatPWR, 2, 18},
        {SensorType::TcatPWR, 3, 19}, {SensorType::TcatPWR, 4, 9},  {SensorType::TcatPWR, 5, 8},
        {SensorType::TcatPWR, 6, 3},  {SensorType::TcatPWR, 7, {}}, {SensorType::TcatBrdg, 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntlogSeriesOfCode(c.type, c.code), c.series)
            << static_cast<int>(c.type) << " " << c.code;
    }
}

// For Semi, item and code are equal. The TcatPWR list leaves out code 1, so its items after the
// first are one below their codes: code 6 is item 5, and item 1 is code 2. Codes that are not in
// the list fall back to item 0.
TEST(IntlogParametersTest, ListItemsOfCodesAndCodesOfItems) {
    EXPECT_EQ(IntlogParameterItems(SensorType::Semi).size(), 7U);
    const auto power = IntlogParameterItems(SensorType::TcatPWR);
    ASSERT_EQ(power.size(), 6U);
    EXPECT_EQ(power[1], "АЦП на ключе");

    EXPECT_EQ(IntlogItemOfCode(SensorType::Semi, 3), 3);
    EXPECT_EQ(IntlogItemOfCode(SensorType::Semi, 7), 0);
    EXPECT_EQ(IntlogItemOfCode(SensorType::TcatPWR, 1), 0);  // not offered: "нет"
    EXPECT_EQ(IntlogItemOfCode(SensorType::TcatPWR, 2), 1);
    EXPECT_EQ(IntlogItemOfCode(SensorType::TcatPWR, 6), 5);
    EXPECT_EQ(IntlogCodeOfItem(SensorType::Semi, 5), 5);
    EXPECT_EQ(IntlogCodeOfItem(SensorType::TcatPWR, 0), 0);
    EXPECT_EQ(IntlogCodeOfItem(SensorType::TcatPWR, 1), 2);
}

TEST(IntlogParametersTest, PeriodItemsAndColumnNames) {
    EXPECT_EQ(IntlogPeriodItem(0), 0);
    EXPECT_EQ(IntlogPeriodItem(9), 3);   // 10 мс
    EXPECT_EQ(IntlogPeriodItem(19), 4);  // 20 мс
    EXPECT_EQ(IntlogPeriodItem(99), 6);  // 100 мс
    // A period that matches no list item gives no item, unlike an unknown code, which falls back
    // to item 0.
    EXPECT_EQ(IntlogPeriodItem(100), std::nullopt);

    // Code 0 gets no column here, so the names line up with the record texts, which have no place
    // for it either.
    EXPECT_EQ(IntlogColumnNames(SensorType::Semi, Sensor("Semi", {"3", "0", "5", "19"})),
              (std::vector<std::string_view>{"V на нагревателе", "R датчика"}));
    // Columns follow the order of P1 to P3, not the order of the codes, so 6 comes before 2.
    EXPECT_EQ(IntlogColumnNames(SensorType::TcatPWR, Sensor("TcatPWR", {"1", "6", "2", "0"})),
              (std::vector<std::string_view>{"T нагревателя", "АЦП на ключе"}));
}

}  // namespace
}  // namespace kavrim
