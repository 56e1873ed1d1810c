// Numbers to and from text without the C library: what reads as a number and
// what does not, exact rounding where the C library is exact, and the
// printed form the runner's traces rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/field_value.h"
#include "runtime/number_text.h"

namespace {

// The tests check number reading and printing against results from the C library or fixed strings.
// Reading is all or nothing: a text is either a complete decimal number or refused with the output
// untouched. Printing rounds to a given number of decimals and drops what carries no information,
// such as trailing zeros and the sign of a zero. The last test rebuilds the expected trace text
// with snprintf.
TEST(NumberText, ReadsDecimalNumbersAsTheCLibraryDoes) {
    const char* const numbers[] = {"0", "-0", "30", "+7", "-3", "0.5", ".5", "5.", "12.5", "0.1", "0.3",
                                   "1.0000001", "123456.789", "1e3", "1E-3", "2.5e+2", "0.25e1", "007",
                                   "12345678901234", "9007199254740993", "1e22", "1e-22", "4096",
                                   "0.000000000000000000000000001", "123456789012345678901234567890"};
    for (const char* text : numbers) {
        // None of the texts means -1, so a reader that reports success without storing a value is
        // caught.
        double got = -1;
        ASSERT_TRUE(rt::readNumber(text, got)) << text;
        double want = std::strtod(text, nullptr);
        // Exact within 15 digits and powers up to 22; within an ulp or so beyond.
        EXPECT_NEAR(got, want, std::fabs(want) * 1e-15) << text;
        // The length counts every character, sign and point included. "9007199254740993" has 16
        // and must match exactly: it lies halfway between two doubles, and strtod gives
        // 9007199254740992.
        if (std::string(text).size() <= 16) EXPECT_EQ(got, want) << text;
    }
}

TEST(NumberText, RefusesWhatIsNotAWholeDecimalNumber) {
    // Several of these would pass with strtod, which stops at the first character it cannot use
    // and also knows hex, inf and nan. Values too large for a double, such as 1e999, are refused
    // and do not become infinity.
    for (const char* text : {"", " 5", "5 ", "abc", "12abc", "0x1F", "1 2", "--1", "+-1", ".", "-", "e5", "1e",
                             "1e+", "1.2.3", "inf", "nan", "Infinity", "1e999", "-1e400", "7&page=x"}) {
        double got = 42;
        EXPECT_FALSE(rt::readNumber(text, got)) << '"' << text << '"';
        EXPECT_EQ(got, 42) << "a refused text leaves the value alone: " << text;
    }
}

TEST(NumberText, PrintsRoundedDecimalsWithoutTrailingZeros) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Halves round away from zero: 0.0625 is 62.5 thousandths and prints as 0.063. A carry can
    // reach the whole part, as 1.999 at two decimals gives 2. 1e20 is beyond a 64-bit integer, and
    // 4503599627370495.5 must keep its half, which scaling by 1000 in a double could lose.
    const Case cases[] = {
        {.value = 0, .decimals = 3, .text = "0"},
        {.value = -0.0, .decimals = 3, .text = "0"},
        {.value = -0.0001, .decimals = 3, .text = "0"},
        {.value = 2.5, .decimals = 3, .text = "2.5"},
        {.value = -2.5, .decimals = 3, .text = "-2.5"},
        {.value = 1.0005, .decimals = 3, .text = "1.001"},
        {.value = 0.0625, .decimals = 3, .text = "0.063"},
        {.value = 123.4567, .decimals = 3, .text = "123.457"},
        {.value = 1.999, .decimals = 2, .text = "2"},
        {.value = 16, .decimals = 3, .text = "16"},
        {.value = 13.5, .decimals = 0, .text = "14"},
        {.value = 0.000001, .decimals = 6, .text = "0.000001"},
        {.value = 1e20, .decimals = 3, .text = "100000000000000000000"},
        {.value = -1e20, .decimals = 3, .text = "-100000000000000000000"},
        {.value = 9007199254740993.0, .decimals = 3, .text = "9007199254740992"},
        {.value = 4503599627370495.5, .decimals = 3, .text = "4503599627370495.5"},
        {.value = NAN, .decimals = 3, .text = "NaN"},
        {.value = INFINITY, .decimals = 3, .text = "Infinity"},
        {.value = -INFINITY, .decimals = 3, .text = "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::decimalText(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberText, TracesPrintNumbersAsBefore) {
    // rt::formatNumber once printed "%.3f" of the value rounded to 3 decimals, trimmed.
    for (double v : {0.0, 1.0, -1.0, 0.5, 2.0005, 1.0 / 3, -2.0 / 3, 399.99951, 12345.678, 1e9 + 0.25, 0.0004999}) {
        char buf[64];
        // Adding 0.0 turns a negative zero left by round into a positive one, so no minus sign is
        // printed for it.
        std::snprintf(buf, sizeof buf, "%.3f", std::round(v * 1000.0) / 1000.0 + 0.0);
        std::string want = buf;
        while (want.back() == '0') want.pop_back();
        // The point stops the trimming of zeros and is removed only afterwards. 399.99951 rounds
        // to "400.000", becomes "400." and then "400", with the zeros of the whole part kept.
        if (want.back() == '.') want.pop_back();
        if (want == "-0") want = "0";
        EXPECT_EQ(rt::formatNumber(v), want) << v;
    }
}

}  // namespace
