/*
 * Checks how TIFF directory entries become EXIF fields. Some tests build a whole file and parse
 * it, others put entries straight into a directory and merge that into an Exif that may already
 * hold values. Merging goes tag by tag: a usable value replaces the field, a value of the wrong
 * type or count is not taken over, and a tag that is absent changes nothing. GPS entries go to a
 * part of their own, which is created when it is first needed.
 */
#include "brisco/exif.hpp"

#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

namespace exif_test {

using brisco::Exif;
using brisco::Rational;
using brisco::SRational;
using brisco::formats::tiff::Ifd;
using brisco::formats::tiff::TiffAscii;
using brisco::formats::tiff::TiffEntry;
using brisco::formats::tiff::Value;
using fixtures::Dir;
using fixtures::Field;
using fixtures::Order;
using fixtures::TiffFile;

// Writes the directory into a TIFF file in memory and reads its first directory back. The two tags
// passed at the end are the standard pointers to the EXIF and GPS directories, which are to be
// read as sub-directories.
Ifd parse(const Dir& root, Order order = Order::Little) {
    auto built = TiffFile{order, 42, {root}}.build();
    brisco::Cursor c(built.bytes);
    return *Ifd::parse(c, built.chain[0], 0, 0, brisco_test::endian_of(order), std::vector<std::uint16_t>{34665, 34853});
}

TEST(Exif, FieldsFromRootExifAndGps) {
    Dir exif;
    exif.add(0x829D, Field::rational({{28, 10}}))
        .add(0x8827, Field::short_({400}))
        .add(0x882A, Field::sshort({-5, 2}))
        .add(0x9003, Field::ascii("2024:05:06 07:08:09"))
        .add(0x9204, Field::srational({{-1, 3}}))
        .add(0x920A, Field::rational({{50, 1}}))
        .add(0xA432, Field::rational({{24, 1}, {70, 1}, {28, 10}, {28, 10}}))
        .add(0xA433, Field::ascii("  Lensmaker "))
        .add(0xA434, Field::ascii("Zoom 24-70"))
        .add(0x8832, Field::long_({800}));
    Dir gps;
    gps.add(0, Field::byte({2, 3, 0, 0}))
        .add(1, Field::ascii("N"))
        .add(2, Field::rational({{52, 1}, {30, 1}, {0, 1}}))
        .add(5, Field::byte({1}))
        .add(27, Field::undefined({'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'G'}))
        .add(30, Field::short_({1}));
    Dir root;
    // FNumber stands here as 40/10 and in the EXIF directory as 28/10, so the test sees which of
    // the two is kept.
    root.add(0x0112, Field::short_({6}))
        .add(0x013B, Field::ascii("   "))
        .add(0x829D, Field::rational({{40, 10}}))
        .exif(exif)
        .gps(gps);
    // The values must come out the same whichever byte order the file is written in.
    for (Order order : {Order::Little, Order::Big}) {
        Exif x = Exif::from_ifd(parse(root, order));
        EXPECT_EQ(x.orientation, 6);
        // An Artist made of blanks is trimmed to an empty string but still counts as present. A
        // blank LensModel is treated differently: the merge test expects it to stay unset.
        EXPECT_EQ(x.artist, "");
        EXPECT_EQ(x.fnumber, (Rational{28, 10}));  // the EXIF directory wins
        EXPECT_EQ(x.iso_speed_ratings, 400);
        EXPECT_EQ(x.timezone_offset, (std::vector<std::int16_t>{-5, 2}));
        EXPECT_EQ(x.date_time_original, "2024:05:06 07:08:09");
        EXPECT_EQ(x.exposure_bias, (SRational{-1, 3}));
        EXPECT_EQ(x.focal_length, (Rational{50, 1}));
        ASSERT_TRUE(x.lens_spec.has_value());
        EXPECT_EQ((*x.lens_spec)[1], (Rational{70, 1}));
        EXPECT_EQ(x.lens_make, "Lensmaker");
        EXPECT_EQ(x.lens_model, "Zoom 24-70");
        EXPECT_EQ(x.recommended_exposure_index, 800u);
        EXPECT_FALSE(x.exposure_time.has_value());
        ASSERT_TRUE(x.gps.has_value());
        EXPECT_EQ(x.gps->gps_version_id, (std::array<std::uint8_t, 4>{2, 3, 0, 0}));
        EXPECT_EQ(x.gps->gps_latitude_ref, "N");
        EXPECT_EQ((*x.gps->gps_latitude)[1], (Rational{30, 1}));
        EXPECT_EQ(x.gps->gps_altitude_ref, 1);
        // The 9 bytes are the 8-byte character code and the "G" after it, so the code is kept as
        // part of the value.
        EXPECT_EQ(x.gps->gps_processing_method->size(), 9u);
        EXPECT_EQ(x.gps->gps_differential, 1);
        EXPECT_FALSE(x.gps->gps_longitude.has_value());
    }
}

Ifd with(std::vector<std::pair<std::uint16_t, Value>> tags) {
    Ifd d;
    // Entries are keyed by tag, so of two with the same tag the later one stays.
    for (auto& [t, v] : tags) d.entries[t] = TiffEntry{t, v, 0};
    return d;
}

Value ascii(std::string_view s) {
    std::vector<std::uint8_t> b(s.begin(), s.end());
    // ASCII values in TIFF end with a NUL, which a string_view doesn't include.
    b.push_back(0);
    return Value::ascii(TiffAscii::create(b));
}

TEST(Exif, MergeRules) {
    // The capture must exist before the merge, since it is the merge that writes the log lines
    // checked below.
    base::log::Capture capture;
    Exif x;
    // LensSpecification needs four values and gets three, and ExposureTime comes as a signed
    // rational instead of an unsigned one. Orientation is well formed and is taken over, so a bad
    // entry doesn't stop the rest.
    brisco::merge_exif(x, with({{0xA434, ascii("   ")}, {0xA432, Value::rational({{1, 1}, {2, 1}, {3, 1}})},
                                {0x829A, Value::srational({{1, 100}})}, {0x0112, Value::short_({3})},
                                {0x9286, Value::undefined({'h', 'i'})}, {0xBEEF, Value::short_({1})},
                                {0x0100, Value::long_({100})}}));
    EXPECT_FALSE(x.lens_model.has_value());
    EXPECT_FALSE(x.lens_spec.has_value());
    EXPECT_FALSE(x.exposure_time.has_value());
    EXPECT_FALSE(x.user_comment.has_value());
    EXPECT_EQ(x.orientation, 3);
    EXPECT_TRUE(capture.contains("brisco::exif", "Ignoring EXIF tag: ExposureTime"));
    // ImageWidth is a known tag without a field here, so it is logged by name. 0xBEEF is 48879 and
    // has no name: its number must not appear in the log.
    EXPECT_TRUE(capture.contains("brisco::exif", "Ignoring EXIF tag: ImageWidth"));
    EXPECT_FALSE(capture.contains("brisco::exif", "48879"));

    // An Orientation of zero values in a later directory clears it; a zero-count offset list
    // becomes the empty list.
    brisco::merge_exif(x, with({{0x0112, Value::short_({})}, {0x882A, Value::sshort({})}}));
    // The same empty value acts differently by field: a single-value field loses what it had, the
    // 3 from the first merge, while a list field is set to an empty list.
    EXPECT_FALSE(x.orientation.has_value());
    EXPECT_EQ(x.timezone_offset, std::vector<std::int16_t>{});
    // An absent tag leaves the field.
    x.artist = "kept";
    brisco::merge_exif(x, with({{0x0112, Value::short_({1})}}));
    EXPECT_EQ(x.artist, "kept");
}

TEST(Exif, GpsPartCreation) {
    base::log::Capture capture;
    Exif only40;
    // Tag 40 isn't one of the GPS tags, so it doesn't bring the GPS part into being.
    brisco::merge_gps(only40, with({{40, Value::short_({1})}}));
    EXPECT_FALSE(only40.gps.has_value());

    Exif two_values;
    brisco::merge_gps(two_values, with({{2, Value::rational({{1, 1}, {2, 1}})}}));
    ASSERT_TRUE(two_values.gps.has_value());
    // Latitude needs three values: degrees, minutes and seconds. With two it stays unset, yet the
    // known tag has created the part, which equals a default one.
    EXPECT_EQ(*two_values.gps, brisco::ExifGps{});

    Exif wrong_type;
    brisco::merge_gps(wrong_type, with({{6, Value::short_({1})}}));
    ASSERT_TRUE(wrong_type.gps.has_value());
    // Altitude must be a rational. The short creates the part but leaves the field unset, and the
    // tag is logged by name.
    EXPECT_FALSE(wrong_type.gps->gps_altitude.has_value());
    EXPECT_TRUE(capture.contains("brisco::exif", "Ignoring EXIF GPS tag: GPSAltitude"));
}

}  // namespace exif_test
