// Synthetic DNG files through the plug-in's C interface: every data coding, levels, patterns,
// areas, orientations, previews, failures, and several threads at once.
#include "abi/vantrel_brisco.h"
#include "fixtures/dng_builder.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dng_abi_test {

using fixtures::DngData;
using fixtures::DngSpec;
using fixtures::Field;
using fixtures::Order;

// What one call through the C interface gave back. Use `samples` for the pixel data: `out.samples`
// still holds the address of a buffer that decode() has already released, while the other fields
// of `out` stay valid.
struct Decoded {
    std::int32_t code = -1;
    std::string error;
    RawDecodeOutput out{};
    std::vector<std::uint16_t> samples;
};

// Builds the file in memory and writes it out, because the interface takes a path and not bytes.
std::string path_of(const test_support::TempFolder& dir, const DngSpec& spec, const std::string& name) {
    const auto bytes = fixtures::build_dng(spec);
    const auto path = (dir / name).string();
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
}

Decoded decode(const std::string& path) {
    Decoded d;
    RawErrorOutput err{};
    // The path goes over as a pointer and a length, so no terminating zero is relied on.
    d.code = vantrel_brisco_decode(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &d.out, &err);
    if (d.code != 0) {
        // The message is copied by its length, and on this path no sample buffer is read or
        // released.
        d.error.assign(reinterpret_cast<const char*>(err.message), err.message_len);
        return d;
    }
    // The copy must come before the free below, which ends the life of the interface's buffer.
    d.samples.assign(d.out.samples, d.out.samples + d.out.sample_count);
    // The size is given in bytes, hence two per 16-bit sample. The last argument is 0 for a sample
    // buffer; the preview test passes 1 for pixels.
    vantrel_brisco_free(d.out.samples, d.out.sample_count * 2, 0);
    return d;
}

// Uses the one name photo.dng for whatever spec it gets, so calls on the same folder must not
// overlap. The threaded test writes its files under separate names first and calls the path
// overload.
Decoded decode(const test_support::TempFolder& dir, const DngSpec& spec) {
    return decode(path_of(dir, spec, "photo.dng"));
}

std::string name(const RawDecodeOutput& out, const std::uint8_t (&field)[64]) {
    (void)out;
    // Reads up to the first zero byte, so the field must hold one within its 64 bytes.
    return std::string(reinterpret_cast<const char*>(field));
}

// A smooth 8-bit scene, for the lossy coding.
std::vector<std::uint16_t> smooth(std::uint32_t w, std::uint32_t h) {
    // For the 16 x 12 scene used here the brightest sample is 40 + 15 * 4 + 11 * 3 = 133, which
    // fits 8 bits. A much larger scene would exceed 255.
    std::vector<std::uint16_t> v(std::size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) v[std::size_t(y) * w + x] = std::uint16_t(40 + x * 4 + y * 3);
    return v;
}

TEST(DngThroughAbi, EveryDataCodingDecodesItsSamples) {
    struct Case {
        const char* name;
        std::function<void(DngSpec&)> set;
        // Largest allowed difference for a single sample. The default of 0 demands an exact match;
        // the lossy JPEG cases allow 4.
        int tolerance = 0;
    };
    // Each setter changes a default spec of 16 x 12 samples at 16 bits. With 5 rows per strip, the
    // 12 rows split into strips of 5, 5 and 2.
    const Case cases[] = {
        {"8-bit strips", [](DngSpec& s) { s.bits = 8; }},
        {"12-bit strips", [](DngSpec& s) { s.bits = 12; }},
        {"14-bit strips, big-endian", [](DngSpec& s) { s.bits = 14, s.order = Order::Big; }},
        // Rows of 252 and 220 bits: each padded to a whole byte.
        {"14-bit strips, rows ending inside a byte", [](DngSpec& s) { s.bits = 14, s.width = 18; }},
        {"10-bit strips, rows ending inside a byte, short last strip",
         [](DngSpec& s) { s.bits = 10, s.width = 22, s.rows_per_strip = 5; }},
        {"16-bit strips, big-endian", [](DngSpec& s) { s.order = Order::Big; }},
        {"16-bit strips, raw data in IFD0", [](DngSpec& s) { s.thumbnail_ifd0 = false; }},
        {"12-bit tiles over the edges", [](DngSpec& s) { s.bits = 12, s.data = DngData::Tiles, s.width = 20; }},
        {"16-bit tiles", [](DngSpec& s) { s.data = DngData::Tiles; }},
        {"lossless JPEG tiles, 14-bit", [](DngSpec& s) { s.bits = 14, s.data = DngData::LosslessJpeg, s.width = 20; }},
        {"lossless JPEG tiles, 16-bit", [](DngSpec& s) { s.data = DngData::LosslessJpeg; }},
        {"JPEG XL tiles, 16-bit", [](DngSpec& s) { s.data = DngData::JpegXl; }},
        {"JPEG XL tiles, 8-bit", [](DngSpec& s) { s.bits = 8, s.data = DngData::JpegXl; }},
        {"lossy JPEG tiles", [](DngSpec& s) { s.bits = 8, s.data = DngData::LossyJpeg, s.samples = smooth(16, 12); }, 4},
        // Bottom tiles whose frames stop at the image's last row.
        {"lossless JPEG tiles coded to the image's edge",
         [](DngSpec& s) { s.data = DngData::LosslessJpeg, s.jpeg_edge_rows_only = true; }},
        {"lossy JPEG tiles coded to the image's edge",
         [](DngSpec& s) {
             // Tiles are 8 rows high, so over 12 rows the bottom ones have 4 rows inside the
             // image. A frame that stops there is accepted, unlike the 5-row frames in the failure
             // test, which lack rows the image needs.
             s.bits = 8, s.data = DngData::LossyJpeg, s.samples = smooth(16, 12), s.jpeg_edge_rows_only = true;
         },
         4},
    };
    test_support::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        c.set(spec);
        const auto d = decode(dir, spec);
        ASSERT_EQ(d.code, 0) << d.error;
        EXPECT_EQ(d.out.width, spec.width);
        EXPECT_EQ(d.out.height, spec.height);
        // The expected samples come from the same spec, so they follow a case's changed width,
        // depth or scene without a second table.
        const auto expected = fixtures::dng_samples(spec);
        ASSERT_EQ(d.samples.size(), expected.size());
        int worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(int(d.samples[i]) - int(expected[i])));
        EXPECT_LE(worst, c.tolerance);
        // These files carry no WhiteLevel, so the largest value of the bit depth stands in for it:
        // 14 bits give 16383.
        EXPECT_EQ(d.out.white_level, float((1u << spec.bits) - 1));
        EXPECT_EQ(d.out.bits_per_sample, spec.bits);
        EXPECT_EQ(d.out.cfa_kind, 0u);
        // Colours are 0 red, 1 green, 2 blue. Taken as rows of six, indexes 6 and 7 open the
        // second row, so these four entries are the RGGB cell.
        EXPECT_EQ(d.out.cfa_colors[0], 0);
        EXPECT_EQ(d.out.cfa_colors[1], 1);
        EXPECT_EQ(d.out.cfa_colors[6], 1);
        EXPECT_EQ(d.out.cfa_colors[7], 2);
    }
}

TEST(DngThroughAbi, RecordCarriesTheFilesOwnColourDataAndShootingData) {
    test_support::TempFolder dir;
    const auto d = decode(dir, DngSpec{});
    ASSERT_EQ(d.code, 0) << d.error;
    // AsShotNeutral 1/2, 1, 2/3.
    EXPECT_FLOAT_EQ(d.out.wb_multipliers[0], 2.0f);
    // A multiplier is the reciprocal of its neutral value: 1 / (1/2) = 2 for red and 1 / (2/3) =
    // 1.5 for blue, with green staying at 1.
    EXPECT_FLOAT_EQ(d.out.wb_multipliers[1], 1.0f);
    EXPECT_FLOAT_EQ(d.out.wb_multipliers[2], 1.5f);
    EXPECT_FLOAT_EQ(d.out.color_matrix[0], 1.2f);
    EXPECT_FLOAT_EQ(d.out.color_matrix[8], 0.6f);
    EXPECT_EQ(d.out.black_levels[0], 0.0f);
    EXPECT_EQ(name(d.out, d.out.make), "Vantrel");
    EXPECT_EQ(name(d.out, d.out.model), "Synthetic DNG");
    EXPECT_EQ(d.out.iso, 200u);
    EXPECT_FLOAT_EQ(d.out.f_number, 2.8f);
    // Exposure time is kept as numerator and denominator, here 1/125 s, so no rounding enters.
    EXPECT_EQ(d.out.exposure_time[0], 1u);
    EXPECT_EQ(d.out.exposure_time[1], 125u);
    EXPECT_EQ(d.out.orientation, 1);
    // Both rectangles are x, y, width, height. With neither area given in the file, each covers
    // the whole image.
    const std::uint32_t full[4] = {0, 0, 16, 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.out.active_area[i], full[i]);
        EXPECT_EQ(d.out.crop[i], full[i]);
    }

    // White point as xy goes through the D65 matrix: an identity matrix and D65's own white
    // give the reciprocals of D65's XYZ.
    DngSpec xy;
    // The neutral has to go, so that the white point is the file's one source of white balance.
    xy.as_shot_neutral.clear();
    xy.color_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    xy.as_shot_white_xy = {{{3127, 10000}, {3290, 10000}}};
    const auto w = decode(dir, xy);
    ASSERT_EQ(w.code, 0) << w.error;
    // With Y = 1, X = x / y = 0.9505 and Z = (1 - x - y) / y = 1.0891, so the multipliers are
    // about 1.052 and 0.918.
    const double x = 0.3127, y = 0.3290;
    EXPECT_NEAR(w.out.wb_multipliers[0], 1.0 / (x / y), 1e-4);
    EXPECT_NEAR(w.out.wb_multipliers[2], 1.0 / ((1 - x - y) / y), 1e-4);

    // Names longer than the record's 63 bytes are cut on a character boundary.
    DngSpec long_name;
    // The two-byte character fills bytes 63 and 64 of the name. A plain cut at 63 would keep its
    // first half, so the whole character is dropped and 62 letters remain.
    long_name.make = std::string(62, 'a') + "\xC3\xA9" + "tail";
    const auto l = decode(dir, long_name);
    ASSERT_EQ(l.code, 0) << l.error;
    EXPECT_EQ(name(l.out, l.out.make), std::string(62, 'a'));
    // The last of the 64 bytes stays zero, which is what lets name() read the field as a C string.
    EXPECT_EQ(l.out.make[63], 0);

    // A camera the database knows gives its display names.
    DngSpec known;
    known.make = "Canon";
    known.model = "Canon EOS 100D";
    const auto k = decode(dir, known);
    ASSERT_EQ(k.code, 0) << k.error;
    EXPECT_EQ(name(k.out, k.out.model), "EOS 100D");
}

TEST(DngThroughAbi, LevelsFromTheFile) {
    struct Case {
        const char* name;
        std::function<void(DngSpec&)> set;
        // One level per colour in the order red, green, blue, not one per position in the pattern.
        std::array<float, 3> black;
        float white;
    };
    const Case cases[] = {
        {"2 x 2 pattern of SHORTs",
         [](DngSpec& s) {
             // Over RGGB the four values belong to red, green, green and blue. The two greens are
             // averaged: (110 + 120) / 2 = 115.
             s.black_repeat = Field::short_({2, 2});
             s.black_level = Field::short_({100, 110, 120, 130});
         },
         {100, 115, 130}, 65535},
        {"one LONG", [](DngSpec& s) { s.black_level = Field::long_({64}); }, {64, 64, 64}, 65535},
        {"one RATIONAL and a WhiteLevel", [](DngSpec& s) {
             // 201/2 gives 100.5, so the fraction has to survive into the record. The single value
             // applies to all three colours.
             s.black_level = Field::rational({{201, 2}});
             s.white_level = Field::long_({16000});
         },
         {100.5f, 100.5f, 100.5f}, 16000},
        {"linear raw with one WhiteLevel for three samples", [](DngSpec& s) {
             // One white value must be accepted although each pixel has three samples.
             s.spp = 3, s.photometric = 34892, s.white_level = Field::short_({60000});
         },
         {0, 0, 0}, 60000},
        {"linear raw without WhiteLevel", [](DngSpec& s) { s.spp = 3, s.photometric = 34892; }, {0, 0, 0}, 65535},
    };
    test_support::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        c.set(spec);
        const auto d = decode(dir, spec);
        ASSERT_EQ(d.code, 0) << d.error;
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(d.out.black_levels[i], c.black[i]);
        EXPECT_EQ(d.out.white_level, c.white);
        // Linear raw has no mosaic, so the kind is 2 instead of 0. The samples match the stored
        // ones exactly even with a WhiteLevel of 60000: the level is reported and not used to
        // scale them.
        if (spec.spp == 3) {
            EXPECT_EQ(d.out.cfa_kind, 2u);
            EXPECT_EQ(d.samples, fixtures::dng_samples(spec));
        }
    }
}

TEST(DngThroughAbi, LinearisationTableMapsStoredValues) {
    DngSpec spec;
    spec.bits = 8;
    // The table has one entry for each 8-bit value and runs from 1000 to 1000 + 255 * 4 = 2020,
    // far outside the stored range, so unmapped samples would show at once.
    for (std::uint16_t i = 0; i < 256; ++i) spec.linearization.push_back(std::uint16_t(1000 + i * 4));
    spec.white_level = Field::short_({4095});
    test_support::TempFolder dir;
    const auto d = decode(dir, spec);
    ASSERT_EQ(d.code, 0) << d.error;
    const auto stored = fixtures::dng_samples(spec);
    ASSERT_EQ(d.samples.size(), stored.size());
    // Neighbouring table entries lie 4 apart, so the limit lets a result miss its entry by one
    // step at most.
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_LE(std::abs(int(d.samples[i]) - int(spec.linearization[stored[i]])), 4) << i;
    EXPECT_EQ(d.out.white_level, 4095.0f);
    // Only 8 bits are stored, but the record describes the mapped values: 4095 is the largest
    // 12-bit number.
    EXPECT_EQ(d.out.bits_per_sample, 12u);
}

TEST(DngThroughAbi, ActiveAreaShiftsThePatternAndCarriesTheCrop) {
    DngSpec spec;
    // The file gives top, left, bottom, right, and the record gives x, y, width, height: 15 - 1 =
    // 14 wide and 11 - 1 = 10 high.
    spec.active_area = {{1, 1, 11, 15}};
    // The crop origin counts from the active area's corner, while the record counts from the
    // image's: x = 1 + 2 = 3 and y = 1 + 1 = 2.
    spec.crop_origin = {{2, 1}};
    spec.crop_size = {{10, 8}};
    test_support::TempFolder dir;
    const auto d = decode(dir, spec);
    ASSERT_EQ(d.code, 0) << d.error;
    const std::uint32_t active[4] = {1, 1, 14, 10}, crop[4] = {3, 2, 10, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.out.active_area[i], active[i]);
        EXPECT_EQ(d.out.crop[i], crop[i]);
    }
    // RGGB seen from (1, 1): BGGR.
    EXPECT_EQ(d.out.cfa_colors[0], 2);
    EXPECT_EQ(d.out.cfa_colors[1], 1);
    EXPECT_EQ(d.out.cfa_colors[6], 1);
    EXPECT_EQ(d.out.cfa_colors[7], 0);

    // A crop reaching past the image is cut at its edges.
    spec.crop_size = {{100, 100}};
    const auto cut = decode(dir, spec);
    ASSERT_EQ(cut.code, 0) << cut.error;
    // From (3, 2) the 16 x 12 image leaves 13 x 10. The limit is the full image: the active area,
    // ending at column 15 and row 11, would leave 12 x 9.
    EXPECT_EQ(cut.out.crop[2], 13u);
    EXPECT_EQ(cut.out.crop[3], 10u);
}

TEST(DngThroughAbi, EveryOrientation) {
    test_support::TempFolder dir;
    // The eight values of the TIFF orientation tag pass through with the same numbers.
    for (std::uint16_t o = 1; o <= 8; ++o) {
        DngSpec spec;
        spec.orientation = o;
        const auto d = decode(dir, spec);
        ASSERT_EQ(d.code, 0) << d.error;
        EXPECT_EQ(d.out.orientation, o);
    }
}

TEST(DngThroughAbi, DamagedOrUnsupportedFilesFailCleanly) {
    struct Case {
        const char* name;
        std::function<void(DngSpec&)> set;
        // The floating-point row expects 1, and the others, unsupported compression among them,
        // expect 2.
        std::int32_t code;
        // A part of the message, looked up anywhere in it, so text added around it doesn't break
        // the case.
        std::string text;
    };
    const Case cases[] = {
        {"floating-point samples", [](DngSpec& s) { s.data = DngData::DeflateFloat, s.bits = 32; }, 1,
         "floating-point sensor data"},
        {"black level count", [](DngSpec& s) {
             // A 2 x 2 pattern needs four levels. Three can't be assigned to positions, so
             // decoding stops instead of guessing the fourth.
             s.black_repeat = Field::short_({2, 2});
             s.black_level = Field::short_({1, 2, 3});
         },
         2, "DNG: BlackLevel has 3 values"},
        {"repeat dim of three elements", [](DngSpec& s) {
             // The four levels would suit a 2 x 2 pattern, but a repeat with three elements isn't
             // accepted as one, so they are rejected as a count that fits no pattern.
             s.black_repeat = Field::short_({2, 2, 1});
             s.black_level = Field::short_({1, 2, 3, 4});
         },
         2, "DNG: BlackLevel has 4 values"},
        {"signed black level", [](DngSpec& s) { s.black_level = Field::srational({{1, 1}}); }, 2,
         "Unsupported BlackLevel type: SRATIONAL"},
        {"float black level", [](DngSpec& s) { s.black_level = Field::float_({1}); }, 2,
         "Unsupported BlackLevel type: FLOAT"},
        {"3 x 3 pattern", [](DngSpec& s) { s.cfa = {0, 1, 2, 1, 2, 0, 2, 0, 1}; }, 2, "Unknown CFA size"},
        {"unknown colour", [](DngSpec& s) { s.cfa = {0, 1, 9, 2}; }, 2, "Unknown CFA color"},
        {"photometric 2", [](DngSpec& s) { s.photometric = 2; }, 2, "DNG photometric interpretation 2"},
        {"active area past the image", [](DngSpec& s) { s.active_area = {{0, 0, 13, 16}}; }, 2,
         "does not fit a 16 x 12 image"},
        {"unsupported compression", [](DngSpec& s) { s.raw_extra = {{259, Field::short_({34713})}}; }, 2,
         "TODO: Unsupported DNG compression"},
        // Widths no unpacker reads, over 16-bit data: said as such, not blamed on the data size.
        {"33 bits per sample", [](DngSpec& s) {
             // Only the declared width changes here; the stored samples remain 16-bit. The
             // explicit WhiteLevel keeps the white level from depending on the declared width,
             // leaving the unpacker to report the failure.
             s.raw_extra = {{258, Field::short_({33})}};
             s.white_level = Field::long_({65535});
         },
         2, "unsupported packed compression scheme: 33 bps"},
        {"17 bits per sample in tiles", [](DngSpec& s) {
             s.data = DngData::Tiles;
             s.raw_extra = {{258, Field::short_({17})}};
             s.white_level = Field::long_({65535});
         },
         2, "unsupported packed compression scheme: 17 bps"},
        // Frames coding fewer rows than their tiles: the rows they lack are missing, not zero.
        {"lossless JPEG frames of 5 rows in tiles of 8",
         [](DngSpec& s) { s.data = DngData::LosslessJpeg, s.jpeg_frame_rows = 5; }, 2,
         "ljpeg: a frame of 4 x 5 pixels with 2 components holds fewer than the 64 samples of its strip or tile"},
        {"lossy JPEG frames of 5 rows in tiles of 8",
         [](DngSpec& s) { s.bits = 8, s.data = DngData::LossyJpeg, s.samples = smooth(16, 12), s.jpeg_frame_rows = 5; },
         2, "Lossy JPEG: a frame of 8 x 5 pixels with 1 components holds fewer than the 64 samples of its strip or tile"},
        {"lossless JPEG frames of one row, three components",
         [](DngSpec& s) {
             // Such a frame holds 8 * 1 * 3 = 24 samples, where an 8 x 8 tile with three per pixel
             // needs 192. The 4 x 5 frame with two components above has 40 of its 64.
             s.data = DngData::LosslessJpeg, s.jpeg_frame_rows = 1, s.spp = 3, s.photometric = 34892;
         },
         2, "ljpeg: a frame of 8 x 1 pixels with 3 components holds fewer than the "},
    };
    test_support::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngSpec spec;
        c.set(spec);
        const auto d = decode(dir, spec);
        EXPECT_EQ(d.code, c.code) << d.error;
        EXPECT_NE(d.error.find(c.text), std::string::npos) << d.error;
    }
}

TEST(DngThroughAbi, PreviewIsTheReducedSubDirectory) {
    test_support::TempFolder dir;
    // The same picture is stored once uncompressed and once as JPEG, and both must come back as 8
    // x 6 pixels.
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg);
        DngSpec spec;
        spec.jpeg_preview = jpeg;
        const auto path = path_of(dir, spec, "preview.dng");
        RawPreviewOutput out{};
        RawErrorOutput err{};
        ASSERT_EQ(vantrel_brisco_preview(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &out, &err), 0);
        ASSERT_EQ(out.width, 8u);
        ASSERT_EQ(out.height, 6u);
        // Pixels are returned with four bytes each, the fourth being alpha, so the buffer has 192
        // bytes.
        ASSERT_EQ(out.byte_count, 8u * 6 * 4);
        const auto rgb = fixtures::dng_preview_pixels(8, 6);
        // Sums the differences of the 144 colour values; alpha is checked apart and stays out of
        // the sum. The division below is in integers, so the JPEG limit of 6 admits sums up to
        // 1007.
        int total = 0;
        for (std::size_t i = 0; i < 8 * 6; ++i) {
            for (int c = 0; c < 3; ++c) total += std::abs(int(out.pixels[i * 4 + c]) - int(rgb[i * 3 + c]));
            EXPECT_EQ(out.pixels[i * 4 + 3], 255);
        }
        // JPEG halves the chroma of this steep gradient: only the mean error is small.
        EXPECT_LE(total / (8 * 6 * 3), jpeg ? 6 : 0);
        // byte_count is already in bytes, so it isn't doubled as for samples, and the 1 marks a
        // pixel buffer. It runs once per pass because each call hands over a new buffer.
        vantrel_brisco_free(out.pixels, out.byte_count, 1);
    }

    DngSpec none;
    // The small thumbnail in IFD0 is still there, but it isn't offered as a preview. The call ends
    // with 4, a code apart from the decoding failures.
    none.preview = false;
    const auto path = path_of(dir, none, "none.dng");
    RawPreviewOutput out{};
    RawErrorOutput err{};
    EXPECT_EQ(vantrel_brisco_preview(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &out, &err), 4);
}

TEST(DngThroughAbi, SeveralThreadsDecodeAtOnce) {
    test_support::TempFolder dir;
    // Filled completely before the first thread starts and only read afterwards, so the threads
    // can share it without a lock.
    std::vector<std::pair<std::string, DngSpec>> files;
    const DngData kinds[] = {DngData::Strips, DngData::Tiles, DngData::LosslessJpeg, DngData::JpegXl};
    for (int i = 0; i < 4; ++i) {
        DngSpec spec;
        spec.data = kinds[i];
        // 64 x 48 samples in 16 x 16 tiles make 12 tiles for each tiled file, so one decode has
        // many pieces to handle.
        spec.width = 64, spec.height = 48, spec.tile_width = 16, spec.tile_height = 16;
        files.emplace_back(path_of(dir, spec, "t" + std::to_string(i) + ".dng"), spec);
    }
    // One counter per thread, allocated up front: no two threads write the same element and the
    // vector never moves under them. The test's checks run after the joins, on the main thread.
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round) {
                // Each thread starts at another file and gets through all four: thread 5 takes
                // files 1, 2, 3, 0. Threads 0 and 4 follow the same sequence, so the same file can
                // be open twice at once.
                const auto& [path, spec] = files[(t + round) % files.size()];
                const auto d = decode(path);
                if (d.code != 0 || d.samples != fixtures::dng_samples(spec)) ++failures[t];
            }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace dng_abi_test
