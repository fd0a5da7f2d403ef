/*
 * Checks how a raw image is put together from a camera definition, a block of samples and the
 * levels a decoder read from the file. Tests adjust a base Bayer camera, pass it to create or
 * new_full, then inspect the areas and levels that result. Levels in the definition come before
 * those from the file, and masked areas are measured when neither supplies a black level. Unusable
 * camera data comes back as an error, while wrong arguments from the caller throw
 * ContractViolation.
 */
#include "brisco/contract.hpp"
#include "brisco/rawimage/rawimage.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace brisco {
namespace rawimage_test {

// Has a white level but no black level and no areas, so an image can be made without passing any
// level, and each test adds or resets just what it is about.
Camera bayer_camera() {
    Camera cam;
    cam.make = "M";
    cam.model = "M X";
    cam.clean_make = "Mk";
    cam.clean_model = "X";
    cam.color_pattern = *Cfa::parse("RGGB");
    cam.whitepoint = std::vector<std::uint32_t>{4095};
    cam.color_matrix[Illuminant::D65] = std::vector<float>(9, 0.5f);
    return cam;
}

const std::array<float, 4> NO_WB{NAN, NAN, NAN, NAN};

BriscoResult<RawImage> make_image(Camera cam, std::size_t w, std::size_t h, std::size_t cpp = 1,
                                  std::optional<Blacklevel> black = std::nullopt,
                                  std::optional<WhiteLevel> white = std::nullopt, bool dummy = false) {
    // The buffer is counted in samples, so w pixels of cpp samples need w * cpp columns. A dummy
    // image gets a buffer without samples, since create refuses a dummy that holds data.
    PixU16 pix = dummy ? PixU16::with_capacity(w * cpp, h) : PixU16::create(w * cpp, h);
    return RawImage::create(std::move(cam), std::move(pix), cpp, NO_WB, RawPhotometricInterpretation::black_is_zero(),
                            std::move(black), std::move(white), dummy);
}

TEST(RawImage, AreasFromTheDefinition) {
    auto cam = bayer_camera();
    // The four numbers are margins in the order left, top, right, bottom, while the resulting
    // rectangles hold an origin and a size.
    cam.active_area = std::array<std::uint64_t, 4>{42, 18, 0, 2};
    cam.blackareav = std::array<std::uint64_t, 2>{0, 41};
    cam.crop_area = std::array<std::uint64_t, 4>{50, 20, 10, 4};
    auto img = make_image(cam, 4000, 3000);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->active_area, (Rect{{42, 18}, {3958, 2980}}));
    ASSERT_EQ(img->blackareas.size(), 1u);
    // The vertical band gives only its start column 0 and width 41; its top 18 and height 2980
    // come from the active area.
    EXPECT_EQ(img->blackareas[0], (Rect{{0, 18}, {41, 2980}}));
    // The crop is measured from the full image, not from the active area: 4000 - 50 - 10 = 3940
    // and 3000 - 20 - 4 = 2976.
    EXPECT_EQ(img->crop_area, (Rect{{50, 20}, {3940, 2976}}));
    EXPECT_EQ(img->orientation, Orientation::Normal);
    EXPECT_FALSE(img->rotation_width);
    EXPECT_EQ(img->clean_model, "X");
    EXPECT_EQ(img->color_matrix.at(Illuminant::D65).size(), 9u);
    // The matrices end up on the image itself and the camera kept inside it no longer has them, so
    // readers must use the image's map.
    EXPECT_TRUE(img->camera.color_matrix.empty());

    auto band = bayer_camera();
    band.blackareah = std::array<std::uint64_t, 2>{8, 44};
    band.active_area = std::array<std::uint64_t, 4>{72, 52, 0, 0};
    img = make_image(band, 4000, 3000);
    ASSERT_TRUE(img) << img.error().message();
    // A horizontal band works the other way round: start row 8 and height 44 are given, left edge
    // and width follow the active area.
    EXPECT_EQ(img->blackareas.at(0), (Rect{{72, 8}, {4000 - 72, 44}}));

    // Three samples per pixel record no masked areas.
    band.active_area.reset();
    img = make_image(band, 40, 30, 3);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_TRUE(img->blackareas.empty());
    // Width counts pixels, so it is 40 although each row holds 120 samples.
    EXPECT_EQ(img->width, 40u);
}

TEST(RawImage, MarginsThatDontFitFail) {
    struct Case {
        std::array<std::uint64_t, 4> margins;
        std::string text;
    };
    // On a 15 x 10 image, margins 10 and 10 put the right edge at 5, left of the left edge. The
    // last case guards against wrapping: in unsigned 64-bit arithmetic 10 - UINT64_MAX is 11,
    // which would look like a valid bottom edge.
    const Case cases[] = {
        {{10, 0, 10, 0}, "assertion failed: p1.x <= p2.x"},
        {{0, 0, 20, 0}, "assertion failed: p1.x <= p2.x"},
        {{0, 9, 0, 2}, "assertion failed: p1.y <= p2.y"},
        {{0, 0, 0, UINT64_MAX}, "assertion failed: p1.y <= p2.y"},
    };
    for (const auto& c : cases) {
        auto cam = bayer_camera();
        cam.crop_area = c.margins;
        auto img = make_image(cam, 15, 10);
        ASSERT_FALSE(img);
        EXPECT_EQ(img.error().decoder_failed_value()->text, c.text);
    }
}

TEST(RawImage, BlackLevelPrecedence) {
    const auto file_level = Blacklevel::create(std::array<std::uint32_t, 1>{77}, 1, 1, 1);

    auto with_def = bayer_camera();
    // The definition's 64 must win over the file's 77.
    with_def.blackpoint = std::vector<std::uint32_t>{64};
    auto img = make_image(with_def, 4, 4, 1, file_level);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->blacklevel.levels, (std::vector<Rational>{{64, 1}}));

    img = make_image(bayer_camera(), 4, 4, 1, file_level);
    EXPECT_EQ(img->blacklevel, file_level);

    // The hint drops the file's level and measures: no masked areas here, so zero.
    auto hinted = bayer_camera();
    hinted.hints = {"invalid_blacklevel"};
    img = make_image(hinted, 4, 4, 3, file_level);
    EXPECT_EQ(img->blacklevel, Blacklevel::zero(1, 1, 3));

    // A dummy decode never measures.
    auto masked = bayer_camera();
    masked.blackareav = std::array<std::uint64_t, 2>{0, 2};
    // The masked columns would normally be measured, but a dummy has no samples to read, so the
    // level is zero.
    img = make_image(masked, 4, 4, 1, std::nullopt, std::nullopt, true);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->blacklevel, Blacklevel::zero(1, 1, 1));
    EXPECT_TRUE(img->data.integer()->empty());
}

TEST(RawImage, MeasuresMaskedSamples) {
    auto cam = bayer_camera();
    // The band starts at column 0 and is two wide. With no active area set it covers all four
    // rows, so each position of the 2 x 2 pattern gets two samples.
    cam.blackareav = std::array<std::uint64_t, 2>{0, 2};
    PixU16 pix = PixU16::create(6, 4);
    // Column 0 and 1 of rows 0 to 3: positions (0,0) (0,1) (1,0) (1,1).
    pix.at(0, 0) = 256, pix.at(2, 0) = 258;
    pix.at(0, 1) = 10, pix.at(2, 1) = 20;
    pix.at(1, 0) = 30, pix.at(3, 0) = 30;
    pix.at(1, 1) = 7, pix.at(3, 1) = 8;
    auto img = RawImage::create(cam, std::move(pix), 1, NO_WB, RawPhotometricInterpretation::black_is_zero(),
                                std::nullopt, std::nullopt, false);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->blacklevel.width, 2u);
    // Levels are averages, row by row through the pattern: (256 + 258) / 2 = 257, (10 + 20) / 2 =
    // 15, (30 + 30) / 2 = 30. The last, (7 + 8) / 2, stays the exact fraction 15/2.
    EXPECT_EQ(img->blacklevel.levels,
              (std::vector<Rational>{{257, 1}, {15, 1}, {30, 1}, {15, 2}}));
}

// A pattern position no masked sample covers gets a defined level, not 0/0.
TEST(RawImage, UncoveredPatternPositionFallsBack) {
    PixU16 pix = PixU16::create(4, 4);
    for (auto& s : pix.data) s = 100;
    // One column wide and four rows high, so the odd pattern column has no samples and levels 1
    // and 3 must come from the fallback.
    const std::array<Rect, 1> one_column{Rect{{0, 0}, {1, 4}}};
    auto level = Blacklevel::from_masked_areas(2, 2, one_column, 4, std::span<const std::uint16_t>(pix.data));
    // The outer result fails for a pattern that cannot be measured; the inner optional is empty
    // when there is nothing to measure. Both need checking before the level is read.
    ASSERT_TRUE(level);
    ASSERT_TRUE(*level);
    EXPECT_EQ((*level)->levels, (std::vector<Rational>{{100, 1}, {0, 1}, {100, 1}, {0, 1}}));

    // The last argument replaces the default fallback of 0.
    auto with_fallback =
        Blacklevel::from_masked_areas(2, 2, one_column, 4, std::span<const std::uint16_t>(pix.data), 64.0f);
    EXPECT_EQ((**with_fallback).levels[1], (Rational{64, 1}));
}

TEST(RawImage, MaskedAreaOutsideTheDataIsSkipped) {
    std::vector<std::uint16_t> samples(16, 5);
    // The second area runs from column 3 to 5 and from row 3 to 12, past the 4 x 4 samples. It is
    // left out, and the first area still covers each pattern position once.
    const std::array<Rect, 2> areas{Rect{{0, 0}, {2, 2}}, Rect{{3, 3}, {2, 9}}};
    auto level = Blacklevel::from_masked_areas(2, 2, areas, 4, std::span<const std::uint16_t>(samples));
    ASSERT_TRUE(level);
    EXPECT_EQ((**level).levels, (std::vector<Rational>(4, Rational{5, 1})));
    // Nothing to measure: no pattern, or no areas.
    EXPECT_FALSE(*Blacklevel::from_masked_areas(0, 0, areas, 4, std::span<const std::uint16_t>(samples)));
    EXPECT_FALSE(*Blacklevel::from_masked_areas(2, 2, {}, 4, std::span<const std::uint16_t>(samples)));
    // Only 2 x 2 patterns are measured.
    EXPECT_FALSE(Blacklevel::from_masked_areas(6, 6, areas, 4, std::span<const std::uint16_t>(samples)));
}

TEST(RawImage, WhiteLevel) {
    auto img = make_image(bayer_camera(), 4, 4, 1, std::nullopt, WhiteLevel{{1000}});
    EXPECT_EQ(img->whitelevel.levels, std::vector<std::uint32_t>{4095});

    auto none = bayer_camera();
    none.whitepoint.reset();
    img = make_image(none, 4, 4, 1, std::nullopt, WhiteLevel{{1000}});
    EXPECT_EQ(img->whitelevel.levels, std::vector<std::uint32_t>{1000});
    // With no white level from either source the image cannot be made. The text names the camera
    // by its clean model, X, not M X.
    img = make_image(none, 4, 4);
    ASSERT_FALSE(img);
    EXPECT_EQ(img.error().decoder_failed_value()->text, "Need whitelevel in config: X");

    auto three = bayer_camera();
    // Three levels fit three samples per pixel, one each, but not the single sample tried next.
    three.whitepoint = std::vector<std::uint32_t>{1, 2, 3};
    EXPECT_EQ(make_image(three, 4, 4, 3)->whitelevel.levels, (std::vector<std::uint32_t>{1, 2, 3}));
    img = make_image(three, 4, 4, 1);
    ASSERT_FALSE(img);
    EXPECT_EQ(img.error().decoder_failed_value()->text, "Invalid whitelevel data");

    auto blacks = bayer_camera();
    blacks.blackpoint = std::vector<std::uint32_t>{1, 2, 3};
    img = make_image(blacks, 4, 4, 1);
    ASSERT_FALSE(img);
    EXPECT_EQ(img.error().decoder_failed_value()->text, "Invalid blacklevel data");
    // For one sample per pixel, four black levels are taken as a 2 x 2 pattern, whereas the three
    // above fit no layout.
    blacks.blackpoint = std::vector<std::uint32_t>{1, 2, 3, 4};
    EXPECT_EQ(make_image(blacks, 4, 4, 1)->blacklevel.width, 2u);
}

TEST(RawImage, FloatSamples) {
    auto cam = bayer_camera();
    cam.blackareav = std::array<std::uint64_t, 2>{0, 2};
    // 2.5 is exact in binary, so the measured level can be compared with the fraction 5/2 without
    // a tolerance.
    std::vector<float> samples(4 * 4, 2.5f);
    auto img = RawImage::new_full(cam, RawImageData{samples}, 4, 4, 1, NO_WB,
                                  RawPhotometricInterpretation::black_is_zero(), std::nullopt, std::nullopt, false);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_FALSE(img->data.is_integer());
    EXPECT_EQ(img->blacklevel.levels, (std::vector<Rational>(4, Rational{5, 2})));
}

TEST(RawImage, CallerContracts) {
    EXPECT_THROW(make_image(bayer_camera(), 4, 4, 0), ContractViolation);
    // Five columns cannot be split into pixels of two samples.
    EXPECT_THROW(RawImage::create(bayer_camera(), PixU16::create(5, 2), 2, NO_WB,
                                  RawPhotometricInterpretation::black_is_zero(), std::nullopt, std::nullopt, false),
                 ContractViolation);
    // A dummy image must come without samples, and this buffer has eight.
    EXPECT_THROW(RawImage::create(bayer_camera(), PixU16::create(4, 2), 1, NO_WB,
                                  RawPhotometricInterpretation::black_is_zero(), std::nullopt, std::nullopt, true),
                 ContractViolation);
    // Written as try and catch because the text is checked too; FAIL reports the case where
    // nothing is thrown.
    try {
        Blacklevel::zero(0, 1, 1);
        FAIL();
    } catch (const ContractViolation& e) {
        EXPECT_STREQ(e.what(),
                     "Blacklevel::zero() must not be called with zero value arguments: width: 0, height: 1, cpp: 1");
    }
    // A 2 x 2 pattern with one sample per pixel needs four levels, not three.
    EXPECT_THROW(Blacklevel::create(std::array<std::uint32_t, 3>{1, 2, 3}, 2, 2, 1), ContractViolation);
}

TEST(RawImage, OrientationFromExif) {
    EXPECT_EQ(orientation_from_exif(1), Orientation::Normal);
    EXPECT_EQ(orientation_from_exif(8), Orientation::Rotate270);
    EXPECT_EQ(orientation_from_exif(6), Orientation::Rotate90);
    // EXIF orientations run from 1 to 8; the values just outside map to Unknown and raise no
    // error.
    EXPECT_EQ(orientation_from_exif(0), Orientation::Unknown);
    EXPECT_EQ(orientation_from_exif(9), Orientation::Unknown);
}

}  // namespace rawimage_test
}  // namespace brisco
