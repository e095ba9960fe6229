// ofToString: integers in plain decimal, reals in fixed notation with the
// requested number of decimals.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ofUtils.h"

namespace {

TEST(ToStringTest, Integers) {
    EXPECT_EQ(ofToString(-7), "-7");
    EXPECT_EQ(ofToString(0), "0");
    EXPECT_EQ(ofToString(12345), "12345");
    EXPECT_EQ(ofToString(INT_MIN), "-2147483648");
}

TEST(ToStringTest, FixedPointWithTheGivenDecimals) {
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {1234.5678, 2, "1234.57"},
        {7.0, 3, "7.000"},
        {7.6, 0, "8"},         // no decimal point at precision 0
        {-0.004, 2, "-0.00"},  // rounds to zero but keeps its sign
        {0.0, 4, "0.0000"},    // the sketch's mouse read-out
        {12.0, 4, "12.0000"},
        {2.5, 0, "2"},                         // ties go to even, as the standard conversion rounds
        {1e20, 1, "100000000000000000000.0"},  // never an exponent
        {0.1f, 10, "0.1000000015"},            // a float argument is widened first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ofToString(c.value, c.precision), c.text) << c.value << " @" << c.precision;
    }
}

}  // namespace
