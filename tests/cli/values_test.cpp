/*
 * Checks how command-line text becomes sizes and integers, and the exact message given when it
 * doesn't. Two tables drive the parameterised tests: a row with an expected value must parse to
 * it, and a row without one must fail with the row's message. A smaller test calls parse_dimension
 * directly, which handles one side of a size. Messages are compared whole, so rewording one in the
 * parser means changing the rows here too.
 */
#include "cli/values.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

#include "cli/escaped.hpp"

namespace tavik {
namespace values_test {

struct SizeCase {
    std::string argument;
    std::optional<Size> size;  // absent: fails with `message`
    std::string message;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase. The text goes through escaped because some arguments hold tabs, line breaks or bytes
// that aren't UTF-8.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << escaped(c.argument); }

class ParseSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ParseSizeTest, GivesTheSizeOrTheMessage) {
    const SizeCase& c = GetParam();
    auto parsed = parse_size(c.argument);
    if (c.size) {
        // ASSERT rather than EXPECT: it leaves the test before the next line dereferences a result
        // that holds an error.
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(*parsed, *c.size);
    } else {
        // The streamed part is evaluated only when the assertion fails, that is when parsed does
        // hold a size, so reading through it is valid.
        ASSERT_FALSE(parsed) << parsed->width << "x" << parsed->height;
        EXPECT_EQ(parsed.error(), c.message);
    }
}

// Expected when the text has no separator at all, as in "1080" or "1080*1350". Once there is one,
// the message names the bad side instead.
const std::string expected_pair = "expected WIDTHxHEIGHT, e.g. 1080x1350";

// The split is at the first x, X or ×: "1080x1350x2" has the height "1350x2", and "0x10x20" fails
// on its width "0" before the rest matters. Width is judged first, so "0x" reports "0" and not the
// empty height. Leading zeros don't count towards overflow, but 4294967296 is one more than 32
// bits hold. "1Ø" shares its first UTF-8 byte with ×, so a match on that byte alone would split it
// wrongly.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ParseSizeTest,
    testing::Values(
        SizeCase{"1080x1350", Size{1080, 1350}, ""}, SizeCase{"1080X1350", Size{1080, 1350}, ""},
        SizeCase{"1080\u00d71350", Size{1080, 1350}, ""}, SizeCase{" 1080 x 1350 ", Size{1080, 1350}, ""},
        SizeCase{"\t1080\u3000\u00d7\u00a01350\n", Size{1080, 1350}, ""},
        SizeCase{"+1080x+1350", Size{1080, 1350}, ""}, SizeCase{"01080x1350", Size{1080, 1350}, ""},
        SizeCase{"1x1", Size{1, 1}, ""}, SizeCase{"4294967295x1", Size{4294967295u, 1}, ""},
        SizeCase{"0000000000000000000042x7", Size{42, 7}, ""},
        SizeCase{"0x0", std::nullopt, "not a size: 0"}, SizeCase{"+0x1", std::nullopt, "not a size: +0"},
        SizeCase{"000x1", std::nullopt, "not a size: 000"}, SizeCase{"1x0", std::nullopt, "not a size: 0"},
        SizeCase{"0x", std::nullopt, "not a size: 0"}, SizeCase{"x1350", std::nullopt, "not a size: "},
        SizeCase{"1080x", std::nullopt, "not a size: "}, SizeCase{"x", std::nullopt, "not a size: "},
        SizeCase{"1080x1350x2", std::nullopt, "not a size: 1350x2"},
        SizeCase{"0x10x20", std::nullopt, "not a size: 0"}, SizeCase{"1\u00d72x3", std::nullopt, "not a size: 2x3"},
        SizeCase{"-1080x1350", std::nullopt, "not a size: -1080"},
        SizeCase{"1080 x abc", std::nullopt, "not a size:  abc"},
        SizeCase{"4294967296x1", std::nullopt, "not a size: 4294967296"},
        SizeCase{"99999999999x1", std::nullopt, "not a size: 99999999999"},
        SizeCase{"1e3x10", std::nullopt, "not a size: 1e3"}, SizeCase{"++1x1", std::nullopt, "not a size: ++1"},
        SizeCase{"+x1", std::nullopt, "not a size: +"}, SizeCase{"1 0x1", std::nullopt, "not a size: 1 0"},
        SizeCase{"1,080x1", std::nullopt, "not a size: 1,080"},
        SizeCase{"\u0661x1", std::nullopt, "not a size: \u0661"},  // not an ASCII digit
        SizeCase{"1080*1350", std::nullopt, expected_pair}, SizeCase{"1080", std::nullopt, expected_pair},
        SizeCase{"", std::nullopt, expected_pair}, SizeCase{"1\u00d8", std::nullopt, expected_pair},
        SizeCase{"1\xffx2", std::nullopt, std::string(invalid_utf8_message)}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.argument); });

// White space is trimmed for parsing, including U+2028 and U+0085, but the message quotes the
// untrimmed text: "  0 " is read as 0, refused, and reported with all three spaces.
TEST(ParseDimension, KeepsTheSideAsPassedInTheMessage) {
    EXPECT_EQ(parse_dimension(" 12 "), 12u);
    EXPECT_EQ(parse_dimension("\u2028+7\u0085"), 7u);
    EXPECT_EQ(parse_dimension("  0 ").error(), "not a size:   0 ");
    EXPECT_EQ(parse_dimension(" ").error(), "not a size:  ");
}

struct IntegerCase {
    std::string argument;
    // Both ends are allowed values: with 0 to 255, 0 and 255 parse and 256 fails.
    std::int64_t min, max;
    std::optional<std::int64_t> value;
    std::string message;
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << escaped(c.argument); }

class ParseIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, GivesTheValueOrTheMessage) {
    const IntegerCase& c = GetParam();
    auto parsed = parse_integer(c.argument, c.min, c.max);
    if (c.value) {
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(*parsed, *c.value);
    } else {
        ASSERT_FALSE(parsed) << *parsed;
        EXPECT_EQ(parsed.error(), c.message);
    }
}

// Held in 64 bits so that it can serve as a bound, and so that 4294967296 is refused by the range
// and not by the type.
constexpr std::int64_t u32_max = 4294967295;

// Two kinds of failure are kept apart. Well-formed digits outside the range give the range message
// even when they don't fit 64 bits, as 99999999999999999999 shows, and the number is quoted as
// typed. Anything else, such as "95.0", "+-1" or the empty text, is not an integer. Unlike a size,
// " 5" isn't trimmed.
INSTANTIATE_TEST_SUITE_P(
    Integers, ParseIntegerTest,
    testing::Values(IntegerCase{"95", 0, 255, 95, ""}, IntegerCase{"0", 0, 255, 0, ""},
                    IntegerCase{"255", 0, 255, 255, ""}, IntegerCase{"+7", 0, 255, 7, ""},
                    IntegerCase{"010", 0, 255, 10, ""},  // decimal, never octal
                    IntegerCase{"-0", 0, 255, 0, ""}, IntegerCase{"4294967295", 0, u32_max, u32_max, ""},
                    IntegerCase{"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN, ""},
                    IntegerCase{"256", 0, 255, std::nullopt, "value 256 not in range 0 to 255"},
                    IntegerCase{"-1", 0, 255, std::nullopt, "value -1 not in range 0 to 255"},
                    IntegerCase{"4294967296", 0, u32_max, std::nullopt, "value 4294967296 not in range 0 to 4294967295"},
                    IntegerCase{"99999999999999999999", 0, 255, std::nullopt,
                                "value 99999999999999999999 not in range 0 to 255"},
                    IntegerCase{"9223372036854775808", INT64_MIN, INT64_MAX, std::nullopt,
                                "value 9223372036854775808 not in range -9223372036854775808 to 9223372036854775807"},
                    IntegerCase{"95.0", 0, 255, std::nullopt, "95.0 is not an integer"},
                    IntegerCase{"0x10", 0, 255, std::nullopt, "0x10 is not an integer"},
                    IntegerCase{" 5", 0, 255, std::nullopt, " 5 is not an integer"},
                    IntegerCase{"", 0, 255, std::nullopt, " is not an integer"},
                    IntegerCase{"+", 0, 255, std::nullopt, "+ is not an integer"},
                    IntegerCase{"+-1", 0, 255, std::nullopt, "+-1 is not an integer"},
                    IntegerCase{"1e3", 0, 255, std::nullopt, "1e3 is not an integer"},
                    IntegerCase{"5\xff", 0, 255, std::nullopt, std::string(invalid_utf8_message)}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.argument); });

}  // namespace values_test
}  // namespace tavik
