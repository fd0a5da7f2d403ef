/*
 * Checks how stored Exif fields turn into text for people and for export. Most cases build a small
 * TIFF block in memory, read it back with exif::read_raw in strict mode and compare the display
 * text of one field, so the reader is exercised along with the wording. Tables pair a tag with a
 * function that writes its entry, and shown() runs that function against the right IFD. The last
 * test takes another route, collecting cleaned texts from a whole sample block by a list of
 * entries.
 */
#include "io/exif/reader.hpp"
#include "io/fixtures/sample.hpp"
#include "io/metadata/ascii.hpp"
#include "io/metadata/fields.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vantrel_io;
using exif::Context;
using exif::Tag;
using fixtures::Bytes;

namespace {

// Display text of one field written with `add` into an Exif block.
template <class Add>
std::string shown(Tag tag, Add add) {
    // Both sub-IFDs are linked from IFD0 even when they stay empty, so one layout serves tags of
    // each context.
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    const int exif = t.add_ifd();
    const int gps = t.add_ifd();
    t.link(ifd0, 0x8769, exif);
    t.link(ifd0, 0x8825, gps);
    // The tag's context picks the IFD; contexts other than exif and gps go to IFD0. The function
    // must write the same tag number that the lookup below asks for.
    add(t, tag.context == Context::exif ? exif : tag.context == Context::gps ? gps : ifd0);
    const auto data = exif::read_raw(t.build(), exif::Mode::strict);
    EXPECT_TRUE(data);
    const exif::Field* f = data->get(tag);
    EXPECT_NE(f, nullptr);
    // EXPECT_NE records a failure but doesn't stop, so a null field still has to be kept from the
    // dereference.
    return f ? metadata::display_fields(*f, *data) : "";
}

std::string ascii_shown(std::string_view stored) {
    return shown(exif::tags::make, [&](fixtures::Tiff& t, int ifd) { t.ascii(ifd, 271, stored, false); });
}

}  // namespace

TEST(AsciiText, Cleaning) {
    // The explicit length matters: a string_view made from the bare literal would end at its first
    // NUL.
    EXPECT_EQ(metadata::ascii_text(std::string_view("\0\0 Canon \0", 10)), "Canon");
    // A no-break space is trimmed like other white space, and the invalid byte FF becomes U+FFFD.
    // The literals are split because a hex escape would swallow a following "a" or "b" as more
    // digits.
    EXPECT_EQ(metadata::ascii_text("\xc2\xa0" "a\xff" "b\t"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(metadata::ascii_text(std::string_view("\0 \0", 3)), "");
    // NULs are stripped before spaces and not again after, so this one, shielded by spaces,
    // survives.
    EXPECT_EQ(metadata::ascii_text(std::string_view(" \0 ", 3)), std::string_view("\0", 1));  // NULs go only from the ends
    EXPECT_EQ(metadata::ascii_text(""), "");
}

TEST(DisplayFields, AsciiValues) {
    EXPECT_EQ(ascii_shown(std::string_view("Canon\0\0", 7)), "Canon");
    // An inner NUL separates two strings, which are listed with a comma; parts that are empty
    // after cleaning are dropped, as the next case shows.
    EXPECT_EQ(ascii_shown(std::string_view("A\0B", 3)), "A, B");
    EXPECT_EQ(ascii_shown(std::string_view("\0 \0  ", 5)), "");
    EXPECT_EQ(ascii_shown("fujifilm"), "Fujifilm");
    EXPECT_EQ(ascii_shown("x-T5"), "x-T5");
    EXPECT_EQ(ascii_shown("a"), "a");
    EXPECT_EQ(ascii_shown("\xc3\x9f" "ig"), "SSig");      // ß has a two-letter capital
    // Only the first letter is raised; the é at the end stays small.
    EXPECT_EQ(ascii_shown("\xc3\xa9t\xc3\xa9"), "\xc3\x89t\xc3\xa9");  // été
    EXPECT_EQ(ascii_shown("2021:07:04 09:15:00"), "2021-07-04 09:15:00");
    EXPECT_EQ(ascii_shown("2021:07:04 09:15:00+02:00"), "2021-07-04 09:15:00+02:00");
    // Dashes replace the colons of a date only when a time follows.
    EXPECT_EQ(ascii_shown("2021:07:04"), "2021:07:04");
    // The colons and the space sit where a date has them, but the letters rule it out, so it gets
    // a capital like other text.
    EXPECT_EQ(ascii_shown("abcd:ef:gh ij klmnop"), "Abcd:ef:gh ij klmnop");
}

TEST(DisplayFields, PanelValues) {
    using Add = std::function<void(fixtures::Tiff&, int)>;
    // Captures by value because the returned function runs later, in the loop over the table, when
    // these parameters are gone. s chooses a signed rational.
    const auto rational = [](std::uint16_t n, std::int64_t num, std::int64_t den, bool s = false) {
        return Add([=](fixtures::Tiff& t, int ifd) { t.rationals(ifd, n, {{num, den}}, s); });
    };
    const auto short_value = [](std::uint16_t n, std::uint16_t v) {
        return Add([=](fixtures::Tiff& t, int ifd) { t.shorts(ifd, n, {v}); });
    };
    struct Case {
        Tag tag;
        Add add;
        std::string expected;
    };
    const Tag exposure_time{Context::exif, 33434};
    // Times under a second are shown as 1 over the reciprocal, unrounded: 3/10 gives
    // 1/3.3333333333333335, where ExposureSummary says 0.3 s. Zero has no reciprocal and keeps its
    // stored fraction. The flash value is read bit by bit: 0x19 is 1 (fired) + 0x18 (auto mode),
    // with the two return-light bits clear, while 0x10 lacks the fired bit and has mode 2,
    // suppressed. Codes without a meaning are shown in brackets with their number.
    const Case cases[] = {
        {exposure_time, rational(33434, 10, 2500), "1/250 s"},
        {exposure_time, rational(33434, 1, 3), "1/3 s"},
        {exposure_time, rational(33434, 3, 10), "1/3.3333333333333335 s"},
        {exposure_time, rational(33434, 1, 4), "1/4 s"},
        {exposure_time, rational(33434, 30, 1), "30 s"},
        {exposure_time, rational(33434, 25, 10), "2.5 s"},
        {exposure_time, rational(33434, 0, 10), "0/10 s"},
        {{Context::exif, 33437}, rational(33437, 28, 10), "f/2.8"},
        {{Context::exif, 34855}, short_value(34855, 400), "400"},
        {{Context::exif, 37380}, rational(37380, -1, 2, true), "-0.5 EV"},
        {{Context::exif, 37380}, rational(37380, 0, 1, true), "0 EV"},
        {{Context::exif, 37386}, rational(37386, 35, 1), "35 mm"},
        {{Context::exif, 41989}, short_value(41989, 50), "50 mm"},
        {{Context::exif, 41989}, short_value(41989, 0), "Unknown mm"},
        {{Context::exif, 34850}, short_value(34850, 3), "Aperture priority"},
        {{Context::exif, 34850}, short_value(34850, 9), "[reserved exposure program 9]"},
        {{Context::exif, 37383}, short_value(37383, 7), "[reserved metering mode 7]"},
        {{Context::exif, 37383}, short_value(37383, 255), "Other"},
        {{Context::exif, 37383}, rational(37383, 1, 1), "[reserved metering mode 1/1]"},
        {{Context::exif, 37385}, short_value(37385, 0x19), "Fired, no return light detection function, auto"},
        {{Context::exif, 37385}, short_value(37385, 0x10), "Not fired, no return light detection function, suppressed"},
        {{Context::exif, 37385}, short_value(37385, 0xFF),
         "Fired, return light detected, auto, no function present, red-eye reduction, unknown MSB bits"},
        {{Context::exif, 41987}, short_value(41987, 1), "Manual white balance"},
        {{Context::exif, 41987}, short_value(41987, 2), "[reserved white balance mode 2]"},
        {{Context::tiff, 282}, rational(282, 72, 1), "72 pixels per inch"},
        {{Context::tiff, 1234}, Add([](fixtures::Tiff& t, int ifd) { t.raw_entry(ifd, 1234, 77, 5, 0x40); }),
         "Unknown value (type=77, count=5, offset=0x40)"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.tag, c.add), c.expected) << c.expected;

    // A unit naming another tag of the same IFD takes that tag's value when present.
    EXPECT_EQ(shown({Context::tiff, 282}, [](fixtures::Tiff& t, int ifd) {
                  t.rationals(ifd, 282, {{118, 1}});
                  // Unit 3 is the centimetre. Without this entry the value would read as pixels
                  // per inch, like the 72 in the table.
                  t.shorts(ifd, 296, {3});
              }),
              "118 pixels per cm");
}

// The list of all Exif data reads as a photographer would say it: resolutions in their unit,
// component orders and codes stored as bytes in words, not in hexadecimal.
TEST(DisplayFields, ListedValues) {
    using Add = std::function<void(fixtures::Tiff&, int)>;
    const auto resolution = [](std::int64_t num, std::int64_t den, std::optional<std::uint16_t> unit) {
        return Add([=](fixtures::Tiff& t, int ifd) {
            t.rationals(ifd, 282, {{num, den}});
            // An absent unit and an unknown one differ: with no entry the text falls back to
            // inches, while code 9 leaves the bare number.
            if (unit) t.shorts(ifd, 296, {*unit});
        });
    };
    const auto undefined = [](std::uint16_t n, Bytes bytes) {
        // Type 7 is UNDEFINED, raw bytes whose meaning depends on the tag.
        return Add([=](fixtures::Tiff& t, int ifd) { t.bytes(ifd, n, bytes, 7); });
    };
    // A user comment starts with eight bytes naming its character code, so code must be exactly
    // that long, NULs included.
    const auto comment = [](std::string_view code, std::string_view text) {
        Bytes b(code.begin(), code.end());
        b.insert(b.end(), text.begin(), text.end());
        return Add([=](fixtures::Tiff& t, int ifd) { t.bytes(ifd, 37510, b, 7); });
    };
    struct Case {
        Tag tag;
        Add add;
        std::string expected;
    };
    const Tag x_resolution{Context::tiff, 282}, components{Context::exif, 37121}, user_comment{Context::exif, 37510};
    // Component bytes outside the known codes turn the whole value into hexadecimal, not just the
    // odd byte. A comment whose code is eight NULs is still shown as text and gets its capital,
    // and one holding nothing but NULs and spaces comes out empty.
    const Case cases[] = {
        {x_resolution, resolution(1, 1, 1), "1 (no absolute unit)"},
        {x_resolution, resolution(72, 1, std::nullopt), "72 pixels per inch"},
        {x_resolution, resolution(1, 1, 2), "1 pixel per inch"},
        {x_resolution, resolution(300, 1, 9), "300"},
        {{Context::tiff, 296}, Add([](fixtures::Tiff& t, int ifd) { t.shorts(ifd, 296, {1}); }), "No absolute unit"},
        {components, undefined(37121, {1, 2, 3, 0}), "YCbCr"},
        {components, undefined(37121, {4, 5, 6, 0}), "RGB"},
        {components, undefined(37121, {9, 0, 0, 0}), "0x09000000"},
        {{Context::exif, 41728}, undefined(41728, {3}), "Digital still camera"},
        {{Context::exif, 41729}, undefined(41729, {1}), "Directly photographed"},
        {{Context::exif, 41729}, undefined(41729, {7}), "[reserved scene type 7]"},
        {{Context::exif, 41495}, Add([](fixtures::Tiff& t, int ifd) { t.shorts(ifd, 41495, {2}); }),
         "One-chip color area sensor"},
        {user_comment, comment(std::string_view("ASCII\0\0\0", 8), "Harbour at dawn  "), "Harbour at dawn"},
        {user_comment, comment(std::string_view("\0\0\0\0\0\0\0\0", 8), "pier"), "Pier"},
        {user_comment, comment(std::string_view("ASCII\0\0\0", 8), std::string_view("\0\0  ", 4)), ""},
        {{Context::gps, 2}, Add([](fixtures::Tiff& t, int ifd) { t.rationals(ifd, 2, {{48, 1}, {51, 1}, {164, 10}}); }),
         "48° 51' 16.4\""},
        {{Context::gps, 7}, Add([](fixtures::Tiff& t, int ifd) { t.rationals(ifd, 7, {{9, 1}, {59, 1}, {365, 10}}); }),
         "09:59:36.5"},
        {{Context::gps, 5}, Add([](fixtures::Tiff& t, int ifd) { t.bytes(ifd, 5, {0}); }), "Above sea level"},
        {{Context::tiff, 259}, Add([](fixtures::Tiff& t, int ifd) { t.shorts(ifd, 259, {6}); }), "JPEG (old-style)"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.tag, c.add), c.expected) << c.expected;
}

TEST(AsciiTexts, FirstFieldInAnyIfd) {
    fixtures::Tiff t;
    const auto s = fixtures::sample_layout(t);
    // A field of the wrong type is passed over without failing the read, so 315 is missing from
    // the expected list.
    t.shorts(s.ifd0, 315, {1});              // Artist stored as a SHORT: skipped
    t.ascii(s.ifd0, 33432, " \0", false);    // Copyright empty after cleaning: skipped
    const auto data = exif::read_raw(t.build(), exif::Mode::strict);
    ASSERT_TRUE(data);
    const auto texts = metadata::ascii_texts(*data, metadata::export_ascii_entries());
    // These texts are cleaned but not reworded for display: the maker stays in capitals and the
    // date keeps its colons. They aren't sorted by tag number either, as 306 comes before 305.
    const std::vector<std::pair<std::uint16_t, std::string>> expected = {
        {271, "FUJIFILM"}, {272, "X-T5"}, {306, "2021:07:05 10:00:00"}, {305, "thumb software"}};
    EXPECT_EQ(texts, expected);

    // The first number is the tag the text is returned under; the second, with the context, says
    // where it is read. So the model stored under 272 comes back as 42036.
    const metadata::AsciiEntry renamed[] = {{42036, 272, Context::tiff}, {1, 1, Context::interop}};
    EXPECT_EQ(metadata::ascii_texts(*data, renamed),
              (std::vector<std::pair<std::uint16_t, std::string>>{{42036, "X-T5"}, {1, "R98"}}));
}
