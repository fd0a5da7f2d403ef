/*
 * Checks that floats become short JSON number text that reads back to the same bits, and that
 * number text is sorted into the right kind. f32_text and f64_text write, parse_number reads, and
 * Number::to_f32 narrows the result to a float. read_f32 joins the last two and is shared by the
 * tests. Comparisons that must tell 0.0 from -0.0 use the bits or the sign, because == treats the
 * two as equal.
 */
#include "records/json/float_text.hpp"
#include "records/json/number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace json = vantrel_core::json;

namespace float_text_test {

// A failed parse is recorded and gives 0, so the empty result is never dereferenced.
float read_f32(const std::string& text) {
    auto number = json::parse_number(text);
    EXPECT_TRUE(number.has_value()) << text;
    return number ? number->to_f32() : 0.0f;
}

TEST(FloatText, SingleTable) {
    struct Case {
        float value;
        const char* text;
    };
    // The text has just enough digits to single out the float: 153.7515 and 153.75154 are
    // different floats and need different text. Plain notation holds from 1e-6 up to 1e12 in this
    // table, with an exponent at 1e-7 and 1e13. Values that are not finite have no JSON number and
    // become null.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.4f, "0.4"},
        {153.7515f, "153.7515"},
        {153.7515411376953f, "153.75154"},
        {1e-7f, "1e-7"},
        {1e-6f, "0.000001"},
        {0.0005f, "0.0005"},
        {0.5f, "0.5"},
        {6500.0f, "6500.0"},
        {3.0f, "3.0"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e+13"},
        {1.5e20f, "1.5e+20"},
        {2.5e-9f, "2.5e-9"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        {3.4e38f, "3.4e+38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::f32_text(c.value), c.text);
        // null is not a number and cannot be read back, so those rows check only the writing.
        if (std::isfinite(c.value)) {
            const float back = read_f32(c.text);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value));
        }
    }
}

TEST(FloatText, DoubleTable) {
    struct Case {
        double value;
        const char* text;
    };
    // The limits for plain notation differ from those for floats: 1e15 is still plain and 1e16 is
    // not, while 1e-6 already takes an exponent.
    const Case cases[] = {
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {static_cast<double>(0.4f), "0.4000000059604645"},
        {0.5, "0.5"},
        {60.0, "60.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {-0.0, "-0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::f64_text(c.value), c.text);
    }
}

// Every finite float reads back to the same bits, from its own text and from the text of its
// widened 64-bit value.
TEST(FloatText, RandomFloatsRoundTrip) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. Each draw
    // is 32 bits taken as a float, which reaches tiny, huge and negative values alike.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities and NaN are written as null, so they have no number to read back.
        if (!std::isfinite(value)) continue;
        const std::string text = json::f32_text(value);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read_f32(text)), std::bit_cast<std::uint32_t>(value)) << text;
        const std::string wide = json::f64_text(static_cast<double>(value));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read_f32(wide)), std::bit_cast<std::uint32_t>(value)) << wide;
        // A value tree keeps the double; narrowing it gives the same float.
        auto number = json::parse_number(wide);
        ASSERT_TRUE(number);
        const float narrowed = json::Number::from_double(number->f).to_f32();
        ASSERT_EQ(std::bit_cast<std::uint32_t>(narrowed), std::bit_cast<std::uint32_t>(value)) << wide;
    }
}

TEST(Number, LiteralsKeepTheirKind) {
    struct Case {
        const char* text;
        json::Number::Kind kind;
    };
    // The kind follows from the spelling and the range. 18446744073709551615 is the largest 64-bit
    // unsigned value, and one more turns into Float; the same happens one below
    // -9223372036854775808. An integer `-0` is Unsigned and has no sign left, so negative zero has
    // to be written as `-0.0`.
    const Case cases[] = {
        {"0", json::Number::Kind::Unsigned},
        {"-0", json::Number::Kind::Unsigned},
        {"255", json::Number::Kind::Unsigned},
        {"-1", json::Number::Kind::Negative},
        {"2.0", json::Number::Kind::Float},
        {"1e2", json::Number::Kind::Float},
        {"18446744073709551615", json::Number::Kind::Unsigned},
        {"18446744073709551616", json::Number::Kind::Float},
        {"-9223372036854775808", json::Number::Kind::Negative},
        {"-9223372036854775809", json::Number::Kind::Float},
    };
    for (const Case& c : cases) {
        auto number = json::parse_number(c.text);
        ASSERT_TRUE(number) << c.text;
        EXPECT_EQ(number->kind, c.kind) << c.text;
    }
    for (const char* bad : {"", "-", "01", "1.", ".5", "1e", "1e+", "+1", "0x10", "1.5.2", "--1"})
        EXPECT_FALSE(json::parse_number(bad)) << bad;
}

// Narrowing does not fail out of range: too large gives infinity and too small gives zero, each
// with its sign kept. A caller that needs a finite float must check for itself, as the edit reader
// does when it refuses 1e39.
TEST(Number, BeyondTheFloatRange) {
    EXPECT_EQ(read_f32("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(read_f32("-1e400"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(read_f32("1e-50"), 0.0f);
    EXPECT_TRUE(std::signbit(read_f32("-1e-50")));
    EXPECT_EQ(read_f32("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(json::Number::from_double(1e300).to_f32(), std::numeric_limits<float>::infinity());
    // As a double this number lies slightly beyond the largest float, but it is nearer to that
    // float than to the next step up, so it rounds back and not to infinity.
    EXPECT_EQ(json::Number::from_double(-3.4028235e38).to_f32(), -std::numeric_limits<float>::max());
}

}  // namespace float_text_test
