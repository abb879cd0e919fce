// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/sensors/ConcentrationFormat.h"

namespace kavrim {
namespace {

// Checks that a concentration is printed with fewer decimals the larger its magnitude, with the
// sign playing no part.
TEST(ConcentrationFormatCatalogueTest, DecimalsByMagnitude) {
    struct Case {
        double value;
        const char* text;
    };
    // Three decimals below 1, two below 10, one below 100, then none. The choice is made before
    // rounding: -99.99 still gets one decimal and becomes "-100.0", not "-100".
    const Case cases[] = {
        {0.5, "0.500"}, {5, "5.00"},      {50, "50.0"},    {500, "500"},       {-0.5, "-0.500"},
        {-5, "-5.00"},  {-50, "-50.0"},   {-500, "-500"},  {0, "0.000"},       {0.9994, "0.999"},
        {1, "1.00"},    {9.99, "9.99"},   {10, "10.0"},    {99.9, "99.9"},     {100, "100"},
        {3200, "3200"}, {0.44f, "0.440"}, {1.55f, "1.55"}, {-99.99, "-100.0"}, {123456.7, "123457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatConcentration(c.value), c.text);
    }
}

}  // namespace
}  // namespace kavrim
