/*
 * Pins how a TIFF tag value is read as numbers, text and raw bytes, and how a float becomes a
 * fraction. A table drives the typed getters, with outcome flattening their layered answers into
 * one string; the forcing getters then repeat some of those reads, logging a message and answering
 * zero where the typed ones would fail. The other tests cover ASCII parsing, type names and sizes,
 * and Rational::new_f32. The log checks depend on order: the capture is cleared between steps so
 * that a message left by an earlier step can't satisfy a later check.
 */
#include "brisco/formats/tiff/value.hpp"

#include "base/log.hpp"
#include "brisco/contract.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace value_test {

using brisco::formats::tiff::CastError;
using brisco::formats::tiff::Rational;
using brisco::formats::tiff::SRational;
using brisco::formats::tiff::TiffAscii;
using brisco::formats::tiff::Value;

// What a typed getter answered, as text: a number, "none" or "cast".
template <class G>
std::string outcome(const G& g) {
    // The answer has two layers: the outer one is empty on a cast error, the inner one when the
    // index is past the end. The outer has to be tested first, because *g may only be read once it
    // holds a value.
    if (!g) return "cast";
    if (!*g) return "none";
    // fmt writes a NaN whose sign bit is set as "-nan", and 0/0 may give either sign, so both are
    // folded into "nan".
    if constexpr (std::is_floating_point_v<std::decay_t<decltype(**g)>>)
        if (std::isnan(**g)) return "nan";
    return fmt::format("{}", **g);
}

struct CastCase {
    std::string name;
    Value value;
    std::uint64_t index;
    std::string u8, u16, u32, u64, f32;
};

TEST(Value, TypedGetterCastTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    (void)nan;
    // Integers are refused when the value does not fit, whatever their stored type: Long 300 is
    // "cast" as u8, while SShort 255 reads as 255. Fractions and floats truncate toward zero and
    // saturate instead: 7/2 reads as 3, -7/2 as 0, 5/0 as the largest value, NaN as 0. 16777217 is
    // 2^24 + 1, which f32 can't hold, so it reads as 16777216. Undefined gives "cast" even at
    // index 20 of 10 bytes, so the type error wins over the index.
    const std::vector<CastCase> cases = {
        {"Long 300", Value::long_({300}), 0, "cast", "300", "300", "300", "300"},
        {"SShort -1", Value::sshort({-1}), 0, "cast", "cast", "cast", "cast", "-1"},
        {"SLong -1", Value::slong({-1}), 0, "cast", "cast", "cast", "cast", "-1"},
        {"Rational 7/2", Value::rational({{7, 2}}), 0, "3", "3", "3", "3", "3.5"},
        {"SRational -7/2", Value::srational({{-7, 2}}), 0, "0", "0", "0", "0", "-3.5"},
        {"Rational 5/0", Value::rational({{5, 0}}), 0, "255", "65535", "4294967295", "18446744073709551615", "inf"},
        {"Rational 0/0", Value::rational({{0, 0}}), 0, "0", "0", "0", "0", "nan"},
        {"Float 70000.7", Value::float_({70000.7f}), 0, "255", "65535", "70000", "70000", "70000.7"},
        {"Double -5.5", Value::double_({-5.5}), 0, "0", "0", "0", "0", "-5.5"},
        {"Long 16777217", Value::long_({16777217}), 0, "cast", "cast", "16777217", "16777217", "16777216"},
        {"Short list index 2", Value::short_({1, 2}), 2, "none", "none", "none", "none", "none"},
        {"Undefined index 20", Value::undefined(std::vector<std::uint8_t>(10, 1)), 20, "cast", "cast", "cast", "cast",
         "cast"},
        {"Ascii", Value::ascii(TiffAscii::create(std::vector<std::uint8_t>{'7', 0})), 0, "cast", "cast", "cast", "cast",
         "cast"},
        {"Unknown", Value::unknown(13, {1, 2, 3, 4}), 0, "cast", "cast", "cast", "cast", "cast"},
        {"Byte 200", Value::byte({200}), 0, "200", "200", "200", "200", "200"},
        {"SByte -3", Value::sbyte({-3}), 0, "cast", "cast", "cast", "cast", "-3"},
        {"SByte 5", Value::sbyte({5}), 0, "5", "5", "5", "5", "5"},
        {"Short 300", Value::short_({300}), 0, "cast", "300", "300", "300", "300"},
        {"Long 70000", Value::long_({70000}), 0, "cast", "cast", "70000", "70000", "70000"},
        {"SShort 255", Value::sshort({255}), 0, "255", "255", "255", "255", "255"},
        {"SLong 65536", Value::slong({65536}), 0, "cast", "cast", "65536", "65536", "65536"},
        {"Double 1e30", Value::double_({1e30}), 0, "255", "65535", "4294967295", "18446744073709551615", "1e+30"},
        {"Float NaN", Value::float_({std::numeric_limits<float>::quiet_NaN()}), 0, "0", "0", "0", "0", "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.value.get_u8(c.index)), c.u8);
        EXPECT_EQ(outcome(c.value.get_u16(c.index)), c.u16);
        EXPECT_EQ(outcome(c.value.get_u32(c.index)), c.u32);
        EXPECT_EQ(outcome(c.value.get_u64(c.index)), c.u64);
        // Shares the u64 column, so the table relies on a 64-bit usize.
        EXPECT_EQ(outcome(c.value.get_usize(c.index)), c.u64);
        EXPECT_EQ(outcome(c.value.get_f32(c.index)), c.f32);
    }
}

TEST(Value, ForcingGettersLogAndDefault) {
    base::log::Capture capture;
    const auto target = "brisco::formats::tiff::value";

    EXPECT_EQ(Value::long_({300}).force_u8(0), 0);
    EXPECT_TRUE(capture.contains(target, "TIFF value cast error, but forced to default value!"));
    EXPECT_TRUE(capture.contains(target, "Backtrace:\n"));
    // The next step also looks for "Backtrace:\n", which the message just logged would satisfy.
    capture.clear();

    // Index 2 is the first one past a list of two.
    EXPECT_EQ(Value::short_({1, 2}).force_u16(2), 0);
    EXPECT_TRUE(capture.contains(target, "TIFF value index out of range, index is 2 but length is 2"));
    EXPECT_TRUE(capture.contains(target, "Backtrace:\n"));
    capture.clear();

    // Both the type and the index are wrong here; only the cast error may be logged.
    EXPECT_EQ(Value::undefined(std::vector<std::uint8_t>(10, 0)).force_u32(20), 0u);
    EXPECT_TRUE(capture.contains(target, "TIFF value cast error"));
    EXPECT_FALSE(capture.contains(target, "index out of range"));
    capture.clear();

    EXPECT_EQ(Value::long_({300}).force_u16(0), 300);
    EXPECT_EQ(Value::rational({{7, 2}}).force_f32(0), 3.5f);
    EXPECT_EQ(Value::ascii(TiffAscii::create(std::vector<std::uint8_t>{'x'})).force_f32(0), 0.0f);
    // Bit 31 must stay an ordinary value bit: a detour through a signed 32-bit type would turn
    // 2147483648 negative.
    EXPECT_EQ(Value::long_({1u << 31}).force_u64(0), 1ull << 31);
    // A negative value becomes the default 0 and does not wrap to a huge unsigned number.
    EXPECT_EQ(Value::slong({-4}).force_usize(0), 0u);
}

TEST(Value, AsciiStringsAndCounts) {
    const std::vector<std::uint8_t> canon = {'C', 'a', 'n', 'o', 'n', 0, 0, 0, 0};
    auto a = TiffAscii::create(canon);
    EXPECT_EQ(a.strings, std::vector<std::string>{"Canon"});
    EXPECT_EQ(a.plain, canon);
    // The count comes from the parsed string, five letters and one terminator, not from the nine
    // bytes kept in plain.
    EXPECT_EQ(Value::ascii(a).count(), 6u);
    EXPECT_EQ(Value::ascii(a).byte_size(), 6u);

    // Parsing stops at the first NUL, so "B" is dropped.
    EXPECT_EQ(TiffAscii::create(std::vector<std::uint8_t>{'A', 0, 'B', 0}).strings, std::vector<std::string>{"A"});

    auto bad = Value::ascii(TiffAscii::create(std::vector<std::uint8_t>{0xFF, 0xFE, 0}));
    EXPECT_EQ(bad.as_ascii()->strings, std::vector<std::string>{"!!!INVALID UTF8!!!"});
    // The placeholder text is counted like any other string: 18 characters plus the terminator.
    EXPECT_EQ(bad.count(), 19u);

    EXPECT_EQ(*Value::ascii(a).as_string(), "Canon");
    EXPECT_EQ(Value::short_({1}).as_string().error().message(), "General error: Value is not an ASCII type");
    EXPECT_EQ(Value::ascii(TiffAscii{}).as_string().error().message(), "General error: Empty ASCII value");
}

TEST(Value, TypeNamesSizesAndData) {
    EXPECT_EQ(Value::undefined({1}).type_name(), "UNDEF");
    EXPECT_EQ(Value::unknown(13, {1}).type_name(), "UNKNOWN (13)");
    EXPECT_EQ(Value::srational({{1, 2}}).type_name(), "SRATIONAL");
    EXPECT_EQ(Value::unknown(13, {1}).type_code(), 13);
    EXPECT_EQ(Value::double_({1}).type_code(), 12);

    // Size is count times element width: 3 * 2 here, 2 * 4 for SLONG, 2 * 8 for a pair of
    // fractions.
    EXPECT_EQ(Value::short_({1, 2, 3}).byte_size(), 6u);
    EXPECT_EQ(Value::slong({1, 2}).byte_size(), 8u);
    EXPECT_EQ(Value::rational({{1, 2}, {3, 4}}).byte_size(), 16u);
    EXPECT_EQ(Value::rational({{1, 2}, {3, 4}}).count(), 2u);
    EXPECT_EQ(Value::sbyte({1, 2, 3}).byte_size(), 3u);

    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    const Value b = Value::byte(bytes);
    // The two iterators come from separate get_data calls, so both calls have to refer to the same
    // storage inside b.
    EXPECT_EQ(std::vector<std::uint8_t>(b.get_data().begin(), b.get_data().end()), bytes);
    EXPECT_THROW((void)Value::short_({1}).get_data(), brisco::ContractViolation);
}

TEST(Rational, NewF32) {
    struct Case {
        float x;
        std::optional<Rational> want;
        std::string error;
    };
    // The fraction is exact, not the nearest short one: 0.1f is really 13421773 / 2^27. 4294967040
    // is the largest float below 2^32 and still fits the numerator. -0.0f is refused although it
    // compares equal to zero.
    const std::vector<Case> cases = {
        {0.5f, Rational{1, 2}, ""},
        {1.5f, Rational{3, 2}, ""},
        {3.0f, Rational{3, 1}, ""},
        {0.0f, Rational{0, 1}, ""},
        {0.1f, Rational{13421773, 134217728}, ""},
        {4294967295.0f, std::nullopt, "Rational numerator overflows u32"},  // rounds to 2^32
        {4294967040.0f, Rational{4294967040u, 1}, ""},
        {5000000000.0f, std::nullopt, "Rational numerator overflows u32"},
        {1e-10f, std::nullopt, "Rational denominator overflows u32"},
        {std::ldexp(1.0f, -31), Rational{1, 2147483648u}, ""},
        {-1.0f, std::nullopt, "Can not convert -1 to Rational type"},
        {-0.0f, std::nullopt, "Can not convert -0 to Rational type"},
        {std::numeric_limits<float>::infinity(), std::nullopt, "Failed to convert float"},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt, "Failed to convert float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto r = Rational::new_f32(c.x);
        if (c.want) {
            // Stops before *r is read on an error; it also ends the whole test, so later rows are
            // not tried.
            ASSERT_TRUE(r.has_value()) << r.error();
            EXPECT_EQ(*r, *c.want);
        } else {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error(), c.error);
        }
    }
}

}  // namespace value_test
