// The plug-in's records read into the program's values: lengths bounded, odd values defaulted.
#include "io/raw/record.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "fake_plugin.hpp"

namespace vantrel_io::raw {
namespace record_test {

// The claimed length is independent of the text, so a test can make it too short or far too long.
// The copy stops at the end of the area.
RawErrorOutput error_with(std::string_view bytes, std::uint64_t claimed) {
    RawErrorOutput e{};
    std::memcpy(e.message, bytes.data(), std::min(bytes.size(), sizeof e.message));
    e.message_len = claimed;
    return e;
}

TEST(ErrorRecord, ReasonIsBoundedAndUtf8) {
    EXPECT_EQ(error_reason(error_with("bad header", 10)), "bad header");
    EXPECT_EQ(error_reason(error_with("bad header", 3)), "bad");
    // Longer than the area: the first 512 bytes only.
    const std::string long_text(600, 'a');
    EXPECT_EQ(error_reason(error_with(long_text, 600)), std::string(512, 'a'));
    // The largest possible claim must be limited before it is used in any sum or narrower type,
    // where it could wrap.
    EXPECT_EQ(error_reason(error_with(long_text, UINT64_MAX)), std::string(512, 'a'));
    // 511 ASCII bytes, then "é" cut after its first byte at the area's end.
    std::string cut(511, 'a');
    cut += "\xC3\xA9";
    // 513 bytes are claimed and 512 kept, which ends the text on a lone C3. A reason that isn't
    // valid UTF-8 is dropped whole, not repaired.
    EXPECT_EQ(error_reason(error_with(cut, cut.size())), "");
    EXPECT_EQ(error_reason(error_with("\xFF\xFEoops", 6)), "");
}

TEST(ErrorRecord, CodesMapToKinds) {
    const auto e = error_with("why", 3);
    EXPECT_EQ(error_from_code(1, e).kind(), irisel::RawError::Kind::Unsupported);
    EXPECT_EQ(error_from_code(2, e).kind(), irisel::RawError::Kind::Decode);
    EXPECT_EQ(error_from_code(3, e).kind(), irisel::RawError::Kind::InvalidFrame);
    // A code outside the known ones counts as a Decode error, so the dispatch can still go on to
    // another engine.
    EXPECT_EQ(error_from_code(77, e).kind(), irisel::RawError::Kind::Decode);
    EXPECT_EQ(error_from_code(1, e).message(), "Unsupported RAW file: why");
    EXPECT_EQ(error_from_code(3, e).message(), "Invalid RAW frame: why");
    EXPECT_EQ(error_from_code(2, e).message(), "Failed to decode RAW file: why");
}

TEST(DecodeRecord, FieldsAreTakenOver) {
    auto record = fake_brisco::bayer_record(4, 2);
    // Moves the crop one column in and makes it two wide, so that it differs from the active area
    // and a mix-up of the two would show.
    record.crop[0] = 1;
    record.crop[2] = 2;
    auto frame = frame_from_record(record, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(frame) << frame.error().message();
    EXPECT_EQ(frame->samples.size(), 8u);
    EXPECT_EQ(frame->width, 4u);
    EXPECT_EQ(frame->height, 2u);
    EXPECT_EQ(frame->crop_area, (Area{1, 0, 2, 2}));
    EXPECT_EQ(frame->active_area, (Area{0, 0, 4, 2}));
    // Taken from entries 0, 1, 6 and 7 of the 36, the top left corner of a grid six wide.
    EXPECT_EQ(std::get<Bayer>(frame->cfa).colors, (std::array<std::uint8_t, 4>{0, 1, 1, 2}));
    EXPECT_EQ(frame->white_level, 4095.0f);
    EXPECT_EQ(frame->white_balance, (std::array<float, 3>{2.0f, 1.0f, 1.5f}));
    EXPECT_EQ(frame->color_matrix[4], 1.8760108f);
    EXPECT_EQ(frame->make, "Testmaker");
    EXPECT_EQ(frame->model, "T-1");
    EXPECT_EQ(frame->iso, 200u);
    EXPECT_EQ(frame->f_number, 2.8f);
    EXPECT_EQ(frame->exposure_time, (std::pair<std::uint32_t, std::uint32_t>{1, 250}));
    EXPECT_EQ(frame->focal_length, 35.0f);
    EXPECT_EQ(frame->exposure_bias, -0.3f);
    EXPECT_EQ(frame->bits_per_sample, 12u);
    // The record's code 1, upright, becomes 0 in the frame.
    EXPECT_EQ(frame->orientation, 0);
    // Equal multipliers on an sRGB camera: the neutral is D65.
    frame->white_balance = {1, 1, 1};
    // The matrix turns XYZ into linear Rec.709, so equal camera values stand for that space's
    // white, D65, at about 6504 K. The tolerance allows for rounding and the approximation.
    const auto white = as_shot_white(*frame);
    ASSERT_TRUE(white);
    EXPECT_NEAR(white->first, 6504.0, 10.0);
    // An all-zero matrix can't be inverted, so there is no white point to report.
    frame->color_matrix = {};
    EXPECT_FALSE(as_shot_white(*frame));
}

TEST(DecodeRecord, ColourFilterKinds) {
    auto record = fake_brisco::bayer_record(6, 6);
    // The last entry, 35, gets 35 % 3 = 2, so the check on it below shows that the full 6 by 6
    // pattern is taken over, not just its start.
    for (int i = 0; i < 36; ++i) record.cfa_colors[i] = static_cast<std::uint8_t>(i % 3);
    record.cfa_kind = 1;
    // Having no samples for a 6 by 6 frame is accepted here, so tests of other fields can pass an
    // empty array.
    auto xtrans = frame_from_record(record, {});
    ASSERT_TRUE(xtrans);
    EXPECT_EQ(std::get<XTrans>(xtrans->cfa).colors[35], 2);
    record.cfa_kind = 2;
    EXPECT_TRUE(frame_from_record(record, {})->is_linear());
    record.cfa_kind = 3;
    auto unknown = frame_from_record(record, {1, 2});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind(), irisel::RawError::Kind::InvalidFrame);
    EXPECT_EQ(unknown.error().reason(), "unknown colour filter array 3");
}

TEST(DecodeRecord, OrientationCodes) {
    // Codes 1 to 8 become 0 to 7, so 6 gives 5. Anything outside that range counts as upright; 0
    // in particular must not wrap round when 1 is subtracted.
    const std::pair<std::uint16_t, std::uint8_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 5}, {8, 7}, {9, 0}, {65535, 0}};
    for (auto [code, expected] : cases) {
        auto record = fake_brisco::bayer_record(2, 2);
        record.orientation = code;
        EXPECT_EQ(frame_from_record(record, {})->orientation, expected) << code;
    }
}

// Each of these values marks a field as unknown, and the frame then holds no value instead of a
// zero or NaN that later code might calculate with. The decode as a whole still succeeds.
TEST(DecodeRecord, AbsentShootingValues) {
    auto record = fake_brisco::bayer_record(2, 2);
    record.iso = 0;
    record.focal_length = NAN;
    record.f_number = INFINITY;
    record.exposure_bias = NAN;
    record.exposure_time[1] = 0;
    auto frame = frame_from_record(record, {});
    EXPECT_FALSE(frame->iso);
    EXPECT_FALSE(frame->focal_length);
    EXPECT_FALSE(frame->f_number);
    EXPECT_FALSE(frame->exposure_bias);
    EXPECT_FALSE(frame->exposure_time);
    // The denominator is valid again, so the missing time is due to the zero numerator alone.
    record.exposure_time[1] = 250;
    record.exposure_time[0] = 0;
    EXPECT_FALSE(frame_from_record(record, {})->exposure_time);
}

TEST(DecodeRecord, MakerTextsWithoutZeroOrValidUtf8) {
    auto record = fake_brisco::bayer_record(2, 2);
    // All 64 bytes are used and no zero ends the text, so reading must stop at the field's end.
    std::memset(record.make, 'M', 64);
    std::memset(record.model, 0, 64);
    std::memcpy(record.model, "X\xFFY", 3);
    auto frame = frame_from_record(record, {});
    EXPECT_EQ(frame->make, std::string(64, 'M'));
    // The bad byte becomes U+FFFD, three bytes in UTF-8, and the text around it is kept, unlike an
    // error reason, which is dropped whole.
    EXPECT_EQ(frame->model, "X\xEF\xBF\xBDY");
}

TEST(PreviewRecord, ShortBufferGivesNoPreview) {
    RawPreviewOutput record{};
    record.width = 3;
    record.height = 2;
    // 3 by 2 pixels of four bytes need 24, so 23 is one short.
    EXPECT_FALSE(preview_from_record(record, std::vector<std::uint8_t>(23)));
    auto image = preview_from_record(record, std::vector<std::uint8_t>(24, 7));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->samples.size(), 24u);
    // Sizes whose product wraps in 64 bits are not let through.
    record.width = 0x80000000u;
    // Both sides are 2^31, so the pixel count is 2^62 and four bytes each make 2^64, which wraps
    // to 0. A plain comparison would then find 16 bytes enough for this huge image.
    record.height = 0x80000000u;
    EXPECT_FALSE(preview_from_record(record, std::vector<std::uint8_t>(16)));
}

}  // namespace record_test
}  // namespace vantrel_io::raw
