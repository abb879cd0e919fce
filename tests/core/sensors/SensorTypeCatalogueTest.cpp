// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/sensors/SensorType.h"

namespace kavrim {
namespace {

// Checks how a sensor type's text is turned into its enum value and into a list index, including
// what unknown text gives.
TEST(SensorTypeCatalogueTest, TypeFromText) {
    struct Case {
        const char* text;
        SensorType type;
    };
    // Case and surrounding white space do not matter, but the whole name must match: "SemiCyc" is
    // Other and does not fall back to "Semi". "ElchLP" is a second spelling of Elchem.
    const Case cases[] = {
        {"OptoDyn", SensorType::OptoDyn},
        {"OptoMIP", SensorType::OptoMIP},
        {"Elchem", SensorType::Elchem},
        {"ElchLP", SensorType::Elchem},
        {"  elchlp \t", SensorType::Elchem},
        {"Oksik", SensorType::Oksik},
        {"SemiCycl", SensorType::SemiCycl},
        {"Semi", SensorType::Semi},
        {"SEMI\r\n", SensorType::Semi},
        {"TcatBrdg", SensorType::TcatBrdg},
        {"TcatPWR", SensorType::TcatPWR},
        {"tcatpwr", SensorType::TcatPWR},
        {"CondTerm", SensorType::CondTerm},
        {"CondConv", SensorType::CondConv},
        {"PID", SensorType::PID},
        {"MIPEX", SensorType::MIPEX},
        {"", SensorType::Other},
        {"   ", SensorType::Other},
        {"Sem", SensorType::Other},
        {"SemiCyc", SensorType::Other},
        {"Semi Cycl", SensorType::Other},
        {"PIDX", SensorType::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(SensorTypeFromText(c.text), c.type);
    }
    // Unknown text gets index 12, right behind the 11 of "MIPEX", so it is a valid position and
    // not a negative marker.
    EXPECT_EQ(SensorTypeIndex("MIPEX"), 11);
    EXPECT_EQ(SensorTypeIndex("unknown"), 12);
}

}  // namespace
}  // namespace kavrim
