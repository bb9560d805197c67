// SPDX-License-Identifier: MIT
#include "calc/numbertext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace totalres;

namespace {

// Serves both ways round: as the value ReadNumber gives for figures beyond double's range, and as
// an input that GroupedWhole has to write.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Longer than double's range of about 308 decimal places: a 1 before these zeros is 1e400, too
// large for a double, and a 1 behind them after the point is 1e-401, which rounds to zero.
const std::string ManyZeros(400, '0');

// The name becomes part of the test's name, where googletest takes only letters, digits and
// underscores, and no name twice in one suite.
struct ReadCase {
    const char* name;
    std::string text;
    double expected;
};

// googletest finds this by the argument's type, so it has to stay in the same namespace as
// ReadCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, reads_the_leading_number)
{
    // Compared exactly, with no tolerance: "2.2k" has to give the very double that the literal 2.2
    // stands for. A minus zero would pass as 0 here, since the two compare equal.
    EXPECT_EQ(ReadNumber(GetParam().text), GetParam().expected)
        << "text: '" << GetParam().text << "'";
}

// Blanks are dropped even between digits ("1 2" is 12), and reading stops at the first character
// that cannot continue the number. An exponent counts only with digits of its own, so "1e+" is 1.
// The range applies to the whole figure, not to its digits alone: 1e400 scaled by e-398 has to
// come out as 100, not as infinity.
INSTANTIATE_TEST_SUITE_P(
    LeadingNumberRule, ReadNumberTest,
    testing::Values(
        ReadCase{"empty", "", 0}, ReadCase{"three_blanks", "   ", 0}, ReadCase{"zero", "0", 0},
        ReadCase{"zero_point_zero", "0.0", 0}, ReadCase{"letters", "abc", 0},
        ReadCase{"leading_point", ".5", 0.5}, ReadCase{"trailing_point", "5.", 5},
        ReadCase{"trailing_point_then_exponent", "5.e2", 500},
        ReadCase{"blanks_around", "  12 ", 12}, ReadCase{"blank_inside", "1 2", 12},
        ReadCase{"blank_grouping", "1 000", 1000}, ReadCase{"tab_and_line_feed", "\t1\n2", 12},
        ReadCase{"letters_after", "12abc", 12}, ReadCase{"kilo_suffix", "2.2k", 2.2},
        ReadCase{"comma_is_no_separator", "1,5", 1}, ReadCase{"comma_first", ",5", 0},
        ReadCase{"exponent_upper", "1.5E2", 150}, ReadCase{"exponent_lower", "1e3", 1000},
        ReadCase{"exponent_negative", "25e-1", 2.5}, ReadCase{"plus_sign", "+7", 7},
        ReadCase{"minus_sign", "-3.3", -3.3}, ReadCase{"minus_five", "-5", -5},
        ReadCase{"exponent_without_digits", "1e", 1}, ReadCase{"exponent_sign_only", "1e+", 1},
        ReadCase{"exponent_then_letter", "4e-x", 4}, ReadCase{"lone_minus", "-", 0},
        ReadCase{"lone_point", ".", 0}, ReadCase{"sign_and_point", "+.", 0},
        ReadCase{"point_then_exponent", "-.e5", 0}, ReadCase{"two_points", "1.2.3", 1.2},
        ReadCase{"two_signs", "+-5", 0}, ReadCase{"radix_prefix", "&H10", 0},
        ReadCase{"word_inf", "inf", 0}, ReadCase{"word_nan", "nan", 0},
        ReadCase{"word_infinity_signed", "-infinity", 0}, ReadCase{"hex_digits", "0x1A", 0},
        ReadCase{"too_large", "1e999", Infinity},
        ReadCase{"too_large_negative", "-1e999", -Infinity}, ReadCase{"too_small", "1e-999", 0},
        ReadCase{"huge_exponent", "1e99999999999999999999", Infinity},
        ReadCase{"many_digits", "1" + ManyZeros, Infinity},
        ReadCase{"many_digits_scaled_down", "1" + ManyZeros + "e-398", 100},
        ReadCase{"many_leading_zeros", "0." + ManyZeros + "1", 0},
        ReadCase{"largest_double", "1.7976931348623157e308", std::numeric_limits<double>::max()}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Leaves open whether the result carries a minus sign; what counts is that a caller testing for a
// value below zero does not take "-0" for a negative one.
TEST(ReadNumber, minus_zero_compares_neither_below_nor_above_zero)
{
    const double value = ReadNumber("-0");
    EXPECT_FALSE(value < 0);
    EXPECT_FALSE(value > 0);
}

TEST(ReadNumber, decimal_point_is_a_point_under_a_decimal_comma_locale)
{
    // The test environment provides de_DE.UTF-8 through LOCPATH.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so leaving the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not available";
    const double value = ReadNumber("4.7");
    const double withComma = ReadNumber("4,7");
    // Put back before the checks, so that the locale does not leak into later tests even if one
    // fails. Both texts have been read by now.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(value, 4.7);
    EXPECT_EQ(withComma, 4);
}

TEST(SignSpaced, puts_a_blank_before_positive_and_zero_and_a_minus_before_negative)
{
    EXPECT_EQ(SignSpaced(1), " 1");
    EXPECT_EQ(SignSpaced(14), " 14");
    EXPECT_EQ(SignSpaced(0), " 0");
    EXPECT_EQ(SignSpaced(-3), "-3");
    // The smallest int has no positive counterpart in int, so negating it to write its digits
    // would overflow.
    EXPECT_EQ(SignSpaced(std::numeric_limits<int>::min()), "-2147483648");
}

struct GroupCase {
    const char* name;
    double number;
    std::string separator;
    std::string expected;
};

void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroupedWholeTest : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupedWholeTest, writes_the_rounded_figure)
{
    EXPECT_EQ(GroupedWhole(GetParam().number, GetParam().separator), GetParam().expected);
}

// These separators take three bytes each in UTF-8, so a separator cannot be handled as a single
// char.
const std::string NarrowNoBreakSpace = "\u202F";
const std::string RightQuote = "\u2019";

// Rounding comes before grouping: 999.5 becomes 1000 and so gains a separator. A figure that
// rounds to zero is written as nothing at all. 1e19 lies beyond a 64-bit integer, and the literal
// 9007199254740993 is already 9007199254740992 as a double, which is why the expected text ends in
// 2.
INSTANTIATE_TEST_SUITE_P(
    DisplayPattern, GroupedWholeTest,
    testing::Values(
        GroupCase{"zero_is_empty", 0, ",", ""}, GroupCase{"minus_zero_is_empty", -0.0, ",", ""},
        GroupCase{"below_half_is_empty", 0.49, ",", ""}, GroupCase{"small_is_empty", 0.3, ",", ""},
        GroupCase{"one_digit", 2, ",", "2"}, GroupCase{"three_digits_ungrouped", 999.4, ",", "999"},
        GroupCase{"rounds_up_to_a_group", 999.5, ",", "1,000"},
        GroupCase{"half_rounds_away_from_zero", 2.5, ",", "3"},
        GroupCase{"one_thousand", 1000, ",", "1,000"},
        GroupCase{"fraction_dropped", 1000.4, ",", "1,000"},
        GroupCase{"one_million", 1e6, ",", "1,000,000"},
        GroupCase{"german_point", 1234567, ".", "1.234.567"},
        GroupCase{"french_narrow_space", 1250, NarrowNoBreakSpace, "1\u202F250"},
        GroupCase{"swiss_quote", 9876543, RightQuote, "9\u2019876\u2019543"},
        GroupCase{"no_separator", 1234567, "", "1234567"},
        GroupCase{"negative", -1234.6, ",", "-1,235"},
        GroupCase{"beyond_long_long", 1e19, ",", "10,000,000,000,000,000,000"},
        GroupCase{"exact_large_double", 9007199254740993.0, ",", "9,007,199,254,740,992"},
        GroupCase{"infinite", Infinity, ",", "\u221E"},
        GroupCase{"negative_infinite", -Infinity, ",", "-\u221E"}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(GroupedWhole, writes_every_digit_of_the_largest_double)
{
    // With no separator the length is the count of digits: the largest double is about 1.8e308, so
    // 309 of them.
    const std::string figure = GroupedWhole(std::numeric_limits<double>::max(), "");
    EXPECT_EQ(figure.size(), 309u);
    EXPECT_EQ(figure.substr(0, 17), "17976931348623157");
    // Reading the figure back covers the digits after the first 17 as well: an error large enough
    // to change the double would show.
    EXPECT_EQ(ReadNumber(figure), std::numeric_limits<double>::max());
}

} // namespace
