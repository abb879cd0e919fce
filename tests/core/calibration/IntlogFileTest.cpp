// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/base/Cp1251.h"
#include "core/calibration/IntlogFile.h"

namespace kavrim {
namespace {

// Checks the text lines that an internal sensor log is exported as: an optional PID line, an
// optional line of parameter names, then the records. Each test fills a SensorState and a log,
// calls IntlogFileLines and converts the result from CP1251 with Utf8, so that it can be compared
// with the UTF-8 literals in this source.
SensorIntlogRecord Record(std::string a, std::string b, std::string c) {
    SensorIntlogRecord record;
    record.texts = {std::move(a), std::move(b), std::move(c)};
    return record;
}

std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> converted;
    for (const std::string& line : lines) {
        converted.push_back(Cp1251ToUtf8(line));
    }
    return converted;
}

TEST(IntlogFileTest, PidLineNamesAndRecordsWithCommas) {
    SensorState sensor;
    sensor.sensorType = {"Semi", true};
    sensor.pid = {{"100", "50.5", "0"}, true};
    sensor.intlogParameters = {{"3", "0", "5", "19"}, true};
    // The second record has three empty texts and yields no line at all. In the first, the empty
    // middle text is dropped with its separator, giving "1,5;2,5".
    const SensorIntlog log = {Record("1.5", "", "2.5"), Record("", "", ""), Record("7", "8", "9")};

    EXPECT_EQ(Utf8(IntlogFileLines(log, sensor)),
              (std::vector<std::string>{"PID P:100 I:50,5 D:0", "V на нагревателе;нет;R датчика",
                                        "1,5;2,5", "7;8;9"}));
}

// The power-mode sensor has no name for code 1; a type without a log has no names at all, and
// groups that are not valid give no line.
TEST(IntlogFileTest, NamesByTypeAndWhatIsLeftOut) {
    SensorState sensor;
    sensor.sensorType = {"TcatPWR", true};
    // Code 1 is skipped without leaving an empty column, so the names of 2 and 6 stand side by
    // side.
    sensor.intlogParameters = {{"1", "2", "6", "9"}, true};
    EXPECT_EQ(Utf8(IntlogFileLines({}, sensor)),
              (std::vector<std::string>{"АЦП на ключе;T нагревателя"}));

    // Only the texts change and the group stays valid, so it is the unnamed codes that remove the
    // line.
    sensor.intlogParameters.texts = {"1", "1", "9", "0"};
    EXPECT_TRUE(IntlogFileLines({}, sensor).empty());

    sensor.sensorType = {"Elchem", true};
    sensor.intlogParameters.texts = {"2", "3", "4", "0"};
    EXPECT_TRUE(IntlogFileLines({Record("", "", "")}, sensor).empty());
    // Codes on both sides of the known range give no name instead of reading past a table.
    EXPECT_EQ(IntlogParameterName(SensorType::Semi, 7), std::nullopt);
    EXPECT_EQ(IntlogParameterName(SensorType::Semi, -1), std::nullopt);
}

}  // namespace
}  // namespace kavrim
