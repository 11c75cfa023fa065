// The one reader of numbers from elsewhere, and the one trim, as every companion and the
// companion file's reader take them.
#include "core/StrictNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(StrictNumber, ReadsTheWholeTextOrNothing)
{
    const struct {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"5", true, 5},        {"-2.5", true, -2.5}, {"+0.25", true, 0.25}, {"1e3", true, 1000},
        {"1E-3", true, 0.001}, {".5", true, 0.5},    {"5.", true, 5},       {"-0", true, -0.0},
        {"", false, 0},        {"+", false, 0},      {"-", false, 0},       {" 5", false, 0},
        {"5 ", false, 0},      {"5,5", false, 0},    {"0x1p3", false, 0},   {"+-5", false, 0},
        {"++5", false, 0},     {"inf", false, 0},    {"-nan", false, 0},    {"1e400", false, 0},
        {"5e", false, 0},      {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        double value = 42;
        EXPECT_EQ(ReadNumber(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 42) << c.text << ": a refused text leaves the value alone";
    }
    double negativeZero = 1;
    ASSERT_TRUE(ReadNumber("-0", negativeZero));
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(StrictNumber, AFloatIsRoundedOnceFromItsText)
{
    // Correctly rounded from the text, halfway cases to even, as the driver window stores it.
    float value = 0;
    ASSERT_TRUE(ReadNumber("0.1", value));
    EXPECT_EQ(value, 0.1f);
    ASSERT_TRUE(ReadNumber("16777217", value)); // 2^24 + 1, halfway: to the even neighbour
    EXPECT_EQ(value, 16777216.0f);
    EXPECT_FALSE(ReadNumber("1e39", value)); // beyond a float
}

TEST(StrictNumber, WholeNumbersInTheRangeOfAnInt)
{
    const struct {
        const char* text;
        bool read;
        int value;
    } cases[] = {
        {"7", true, 7},        {"+7", true, 7},    {"-7", true, -7},           {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"7.0", false, 0}, {"1e2", false, 0},        {"07", true, 7},
        {" 7", false, 0},      {"", false, 0},
    };
    for (const auto& c : cases) {
        int value = 42;
        EXPECT_EQ(ReadNumber(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 42) << c.text;
    }
}

TEST(StrictNumber, AStoredNumberMayBeAnyFloat)
{
    double value = 0;
    ASSERT_TRUE(ReadStoredNumber("inf", value));
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(ReadStoredNumber("-inf", value));
    EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(ReadStoredNumber("nan", value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(ReadStoredNumber("5,5", value));
    EXPECT_FALSE(ReadStoredNumber(" 5", value));
}

TEST(StrictNumber, TrimTakesTheAsciiBlanksOnly)
{
    EXPECT_EQ(TrimBlanks(" \t\r\n\v\f5 \t\r\n"), "5");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    // A no-break space (Windows-1250 0xA0) is a character of a name, not a blank.
    EXPECT_EQ(TrimBlanks("\xA0x\xA0"), "\xA0x\xA0");
}

} // namespace
