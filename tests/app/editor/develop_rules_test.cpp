// The develop panel's scaling table in both directions, and the arithmetic of the automatic
// adjustments, the white-balance presets, the colour picker and the curve editor.
#include "app/editor/auto/auto_tone.hpp"
#include "app/editor/auto/white_balance.hpp"
#include "app/editor/color/color_sample.hpp"
#include "app/editor/color/white_balance_choices.hpp"
#include "app/editor/curve/curve_editor.hpp"
#include "app/editor/develop/develop_scaling.hpp"
#include "app/editor/develop/white_balance_table.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace editor_test {
namespace {

using namespace vantrel::editor;
using vantrel::ui::globals::DevelopState;
using vantrel_core::edit::Edit;

// Reads the panel into a copy of `edit` and returns it.
Edit read_into(const DevelopState& state, Edit edit, bool raw) {
    develop::read_develop_values(state, edit, raw);
    return edit;
}

// The stored contrast is a factor, 2 to the power of slider / 200: -100 gives 2^-0.5 = 0.70711 and
// 100 gives 2^0.5 = 1.41421.
TEST(DevelopScaling, ContrastBothWays) {
    DevelopState state(nullptr);
    state.set_contrast(-100);
    EXPECT_NEAR(read_into(state, Edit::defaults(), false).develop.contrast, 0.70711f, 1e-5f);
    state.set_contrast(100);
    EXPECT_NEAR(read_into(state, Edit::defaults(), false).develop.contrast, 1.41421f, 1e-5f);
    Edit stored = Edit::defaults();
    // Zero has no finite logarithm, so the push works from a floor of 0.001: 200 × log2(0.001) =
    // -1993.16. The result is not limited to the slider's -100 to 100.
    stored.develop.contrast = 0;
    develop::write_develop_values(stored, false, state);
    EXPECT_NEAR(state.contrast(), -1993.16f, 0.01f);
}

// Reading adds 29 degrees and pushing subtracts them. A stored 10 becomes -19, which wraps round
// the circle to 341.
TEST(DevelopScaling, HueCentreTurnsBy29Degrees) {
    DevelopState state(nullptr);
    state.set_color_shift_center(0);
    EXPECT_FLOAT_EQ(read_into(state, Edit::defaults(), false).develop.hue_center, 29);
    Edit stored = Edit::defaults();
    stored.develop.hue_center = 10;
    develop::write_develop_values(stored, false, state);
    EXPECT_FLOAT_EQ(state.color_shift_center(), 341);
}

// The sliders stand in the order the test sets them: luminance, luminance detail, colour and
// colour detail for noise; amount, radius, detail and masking for sharpening. An empty optional
// means that the edit must store nothing for that group.
struct DetailCase {
    std::string name;
    bool raw;
    std::array<float, 4> noise;    // sliders
    std::array<float, 4> sharpen;  // sliders
    std::optional<vantrel_core::edit::NoiseParameters> stored_noise;
    std::optional<vantrel_core::edit::SharpenParameters> stored_sharpening;
};

class DetailGroups : public testing::TestWithParam<DetailCase> {};

// A group whose sliders all sit on their defaults is stored as absent, and the defaults depend on
// whether the photo is raw. The same slider values can therefore be stored for one kind of file
// and left out for the other.
TEST_P(DetailGroups, StoredOnlyWhenOffTheirDefaults) {
    const auto& c = GetParam();
    DevelopState state(nullptr);
    state.set_noise_luminance(c.noise[0]);
    state.set_noise_luminance_detail(c.noise[1]);
    state.set_noise_color(c.noise[2]);
    state.set_noise_color_detail(c.noise[3]);
    state.set_sharpen_amount(c.sharpen[0]);
    state.set_sharpen_radius(c.sharpen[1]);
    state.set_sharpen_detail(c.sharpen[2]);
    state.set_sharpen_masking(c.sharpen[3]);
    Edit start = Edit::defaults();
    start.noise = vantrel_core::edit::NoiseParameters{0.9f, 0.9f, 0.9f, 0.9f};  // overwritten either way
    const Edit edit = read_into(state, start, c.raw);
    EXPECT_EQ(edit.noise, c.stored_noise);
    EXPECT_EQ(edit.sharpening, c.stored_sharpening);
}

// The JPEG defaults are noise 0, 50, 0, 50 and sharpening 0, 1, 25, 0; for raw they are 0, 50, 25,
// 50 and 40, 1, 25, 40. In "raw_with_jpeg_values" the colour noise of 0 is off the raw default of
// 25, so all four noise values are stored, while the sharpening matches and is left out. Sliders
// are divided by 100, except the radius: 2 stays 2 while detail 25 becomes 0.25.
INSTANTIATE_TEST_SUITE_P(
    Table, DetailGroups,
    testing::Values(
        DetailCase{"jpeg_defaults", false, {0, 50, 0, 50}, {0, 1, 25, 0}, std::nullopt, std::nullopt},
        DetailCase{"raw_with_jpeg_values", true, {0, 50, 0, 50}, {40, 1, 25, 40},
                   vantrel_core::edit::NoiseParameters{0, 0.5f, 0, 0.5f}, std::nullopt},
        DetailCase{"raw_defaults", true, {0, 50, 25, 50}, {40, 1, 25, 40}, std::nullopt, std::nullopt},
        DetailCase{"radius_unscaled", false, {0, 50, 0, 50}, {0, 2, 25, 0}, std::nullopt,
                   vantrel_core::edit::SharpenParameters{0, 2, 0.25f, 0}},
        DetailCase{"jpeg_sharpened", false, {10, 50, 0, 50}, {50, 1, 25, 0},
                   vantrel_core::edit::NoiseParameters{0.1f, 0.5f, 0, 0.5f},
                   vantrel_core::edit::SharpenParameters{0.5f, 1, 0.25f, 0}}),
    [](const auto& info) { return info.param.name; });

// A read takes more than the sliders' own fields: it puts the vignette back to the full frame
// without rotation. The tone curve has no slider, so it must come through untouched.
TEST(DevelopScaling, ReadBackResetsTheVignetteFrameAndKeepsTheCurve) {
    DevelopState state(nullptr);
    Edit edit = Edit::defaults();
    edit.develop.vignette_frame = {0.1f, 0.2f, 0.5f, 0.6f};
    edit.develop.vignette_rotation = 0.3f;
    edit.develop.tone_curve.red.points = {{0, 0.1f}, {0.5f, 0.7f}, {1, 1}};
    const auto curve = edit.develop.tone_curve;
    state.set_exposure(1.25f);
    develop::read_develop_values(state, edit, false);
    EXPECT_EQ(edit.develop.vignette_frame, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(edit.develop.vignette_rotation, 0);
    EXPECT_EQ(edit.develop.tone_curve, curve);
    EXPECT_EQ(edit.develop.exposure, 1.25f);
}

// The slider runs in negated mireds, -1,000,000 / kelvin, so 5000 K is -200. The edit stores the
// distance from that base, -250 - (-200) = -50, and the base itself with its sign turned, 200.
// Without an as-shot value the default reference is stored instead.
TEST(DevelopScaling, TemperatureIsTheShiftFromTheAsShotPoint) {
    DevelopState state(nullptr);
    state.set_has_as_shot(true);
    state.set_temperature_base(-200);  // 5000 K
    state.set_temperature(-250);
    const Edit edit = read_into(state, Edit::defaults(), true);
    EXPECT_FLOAT_EQ(edit.develop.temperature, -50);
    EXPECT_FLOAT_EQ(edit.develop.white_reference, 200);
    state.set_has_as_shot(false);
    state.set_temperature_base(0);
    EXPECT_FLOAT_EQ(read_into(state, Edit::defaults(), false).develop.white_reference,
                    vantrel_core::edit::default_white_reference);
}

// Whatever the edit holds, pushing it and reading it back changes nothing.
TEST(DevelopScaling, PushThenReadBackChangesNothing) {
    // Both modes are run because the defaults of the detail groups differ between them. The values
    // fall between slider steps, and the hue of 400.3 lies beyond a full turn, so a conversion
    // that rounds or wraps on the way back would show up. The comparison is exact, with no
    // tolerance for float error.
    for (const bool raw : {false, true}) {
        Edit edit = Edit::defaults();
        edit.develop.contrast = 1.173f;
        edit.develop.brightness = 0.0173f;
        edit.develop.tint = 0.00123f;
        edit.develop.hue_center = 400.3f;
        edit.develop.dehaze = 0.0777f;
        edit.develop.color_bands.saturation[6] = -0.333f;
        edit.bloom.threshold = 0.613f;
        edit.noise = vantrel_core::edit::NoiseParameters{0.013f, 0.5f, 0.25f, 0.5f};
        edit.lens.sliders.horizontal = 3.3f;
        DevelopState state(nullptr);
        develop::write_develop_values(edit, raw, state);
        EXPECT_EQ(read_into(state, edit, raw), edit) << (raw ? "raw" : "jpeg");
    }
}

// The estimate is the number of stops that lift the samples to middle grey, 0.18: log2(0.18 /
// 0.045) = 2. Black would need infinitely many and is held at 3. Without samples there is no
// estimate at all.
TEST(AutoTone, FirstEstimate) {
    using Sample = vantrel_core::look::auto_::LumaSample;
    const std::vector<Sample> grey(10, Sample{0.045f, 0});
    EXPECT_NEAR(*auto_::first_estimate(grey), 2.0f, 1e-5f);
    const std::vector<Sample> black(10, Sample{0, 0});
    EXPECT_EQ(*auto_::first_estimate(black), 3.0f);
    EXPECT_FALSE(auto_::first_estimate({}));
}

struct ToneCase {
    std::string name;
    vantrel_core::look::auto_::AutoTone tone;
    auto_::ToneSliders sliders;
};

// Only names the suite; the values compared are of the type `auto_::ToneSliders`.
class ToneSliders : public testing::TestWithParam<ToneCase> {};

TEST_P(ToneSliders, Rounded) { EXPECT_EQ(auto_::tone_sliders(GetParam().tone), GetParam().sliders); }

// Exposure goes to the nearest 0.05, so 1.23 becomes 1.25. Contrast becomes 200 × log2(factor),
// clamped to ±100: a factor of 2 would give 200 and shows 100, and a factor of 0 ends at -100. The
// last two values are multiplied by 100 and rounded, -0.234 to -23, and keep their size even past
// 100.
INSTANTIATE_TEST_SUITE_P(Table, ToneSliders,
                         testing::Values(ToneCase{"exposure_to_005", {1.23f, 1, -0.234f, 0.456f}, {1.25f, 0, -23, 46}},
                                         ToneCase{"contrast_sqrt2", {0, std::sqrt(2.0f), 0, 0}, {0, 100, 0, 0}},
                                         ToneCase{"contrast_2_clamped", {0, 2, 0, 0}, {0, 100, 0, 0}},
                                         ToneCase{"contrast_half_clamped", {0, 0.5f, 0, 0}, {0, -100, 0, 0}},
                                         ToneCase{"contrast_0", {0, 0, 0, 0}, {0, -100, 0, 0}},
                                         ToneCase{"highlights_unclamped", {0, 1, -1.5f, 1.5f}, {0, 0, -150, 150}}),
                         [](const auto& info) { return info.param.name; });

// The number is the position in the white-balance menu: 4 is Daylight, 7 Tungsten, 8 Fluorescent.
// Tungsten's temperature is -1,000,000 / 2850 = -350.877. The tint is counted from the camera's
// own at 5000 per unit, so a camera tint of 0.0032 puts Tungsten at -16 and Daylight at 0, and one
// of -0.1 runs into the limit of 100.
TEST(WhiteBalance, PresetsAgainstTheCameraTint) {
    const auto tungsten = auto_::preset_sliders(7, 0.0032);
    ASSERT_TRUE(tungsten);
    EXPECT_NEAR(tungsten->temperature, -350.877f, 0.001f);
    EXPECT_EQ(tungsten->tint, -16);
    EXPECT_EQ(auto_::preset_sliders(4, 0.0032)->tint, 0);
    EXPECT_EQ(auto_::preset_sliders(8, -0.1)->tint, 100);
    // Position 3 is the menu's divider and 10 lies past its end, so neither yields sliders.
    EXPECT_FALSE(auto_::preset_sliders(3, 0));
    EXPECT_FALSE(auto_::preset_sliders(10, 0));
}

// Without an as-shot value the temperature is limited to ±100 and rounded to one decimal, 37.26 to
// 37.3. With one, the measured shift is added to the base and limited to -500 to -100: -200 - 400
// = -600 stops at -500, and -200 + 150 = -50 stops at -100. The tint is multiplied by 5000 and
// rounded, -0.00301 to -15, within ±100.
TEST(WhiteBalance, MeasuredValuesClampToTheirRange) {
    EXPECT_EQ(auto_::measured_sliders(0, false, -180, 0.1f), (auto_::WhiteBalanceSliders{-100, 100}));
    EXPECT_EQ(auto_::measured_sliders(0, false, 37.26f, -0.00301f), (auto_::WhiteBalanceSliders{37.3f, -15}));
    EXPECT_EQ(auto_::measured_sliders(-200, true, -400, 0), (auto_::WhiteBalanceSliders{-500, 0}));
    EXPECT_EQ(auto_::measured_sliders(-200, true, 150, 0), (auto_::WhiteBalanceSliders{-100, 0}));
}

// `mode` is the choice stored in the edit; when it is empty the row has to be worked out from the
// two sliders. `as_shot` holds kelvin and camera tint, `automatic` holds slider values, and `row`
// is the expected menu position.
struct WhiteBalanceCase {
    std::string name;
    std::optional<vantrel_core::edit::WhiteBalanceMode> mode;
    float temperature;
    float tint;
    std::optional<std::pair<double, double>> as_shot;
    std::optional<std::pair<float, float>> automatic;
    int row;
};

class WhiteBalanceMenu : public testing::TestWithParam<WhiteBalanceCase> {};

TEST_P(WhiteBalanceMenu, ShowsTheEditsChoiceOrTheSliders) {
    const auto& c = GetParam();
    EXPECT_EQ(develop::white_balance_position(c.mode, c.temperature, c.tint, c.as_shot, c.automatic), c.row);
}

using Mode = vantrel_core::edit::WhiteBalanceMode;
// 5500 K is -181.8 on the slider, the same place as the Daylight entry, which lets one case check
// which of the two is preferred.
const std::pair<double, double> kDaylightShot{5500, 0.0032};

// A stored mode wins over the sliders: the first case shows row 0 with sliders at 40 and 10. A
// stored name must match exactly, including its letter case, and its entry must be in the menu;
// otherwise Custom, row 2, is shown. Without a stored mode the sliders are matched with a small
// tolerance, so 0.3 and -0.4 still count as neutral but 0.6 does not. As shot is tried before the
// light sources.
const WhiteBalanceCase kWhiteBalanceCases[] = {
    {"stored as shot", Mode{Mode::Kind::AsShot, {}}, 40, 10, kDaylightShot, std::nullopt, 0},
    {"stored auto", Mode{Mode::Kind::Auto, {}}, 0, 0, std::nullopt, std::nullopt, 1},
    {"stored custom", Mode{Mode::Kind::Custom, {}}, 0, 0, kDaylightShot, std::nullopt, 2},
    {"stored Tungsten", Mode::named("Tungsten"), 0, 0, kDaylightShot, std::nullopt, 7},
    {"stored Shade", Mode::named("Shade"), 0, 0, kDaylightShot, std::nullopt, 6},
    {"stored shade in other case", Mode::named("shade"), 0, 0, kDaylightShot, std::nullopt, 2},
    {"stored Shade on the three entry menu", Mode::named("Shade"), 0, 0, std::nullopt, std::nullopt, 2},
    {"stored unknown name", Mode::named("Moonlight"), 0, 0, kDaylightShot, std::nullopt, 2},
    {"sliders near neutral without a camera", std::nullopt, 0.3f, -0.4f, std::nullopt, std::nullopt, 0},
    {"sliders off neutral without a camera", std::nullopt, 0.6f, 0, std::nullopt, std::nullopt, 2},
    {"as shot comes before Daylight", std::nullopt, -181.8f, 0, kDaylightShot, std::nullopt, 0},
    {"the automatic estimate", std::nullopt, 12, -3, std::nullopt, std::pair<float, float>{12.2f, -3.3f}, 1},
    {"Tungsten from the sliders", std::nullopt, -350.9f, -16, kDaylightShot, std::nullopt, 7},
    {"Fluorescent from the sliders", std::nullopt, -263.2f, 24, kDaylightShot, std::nullopt, 8},
    {"no light sources without an as shot value", std::nullopt, -350.9f, -16, std::nullopt, std::nullopt, 2},
};

// These names contain spaces, which GoogleTest does not accept in a test name, so they go through
// a helper instead of being returned as they are.
INSTANTIATE_TEST_SUITE_P(WhiteBalance, WhiteBalanceMenu, testing::ValuesIn(kWhiteBalanceCases),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

struct HueCase {
    std::string name;
    std::array<std::uint8_t, 3> rgb;
    std::optional<float> slider;
};

class PickedHue : public testing::TestWithParam<HueCase> {};

TEST_P(PickedHue, OnTheSlidersScale) {
    const auto& c = GetParam();
    const auto sample = vantrel::image_develop::color_shift::classify(c.rgb[0], c.rgb[1], c.rgb[2]);
    // Stops the test here when only one side has a value, so the dereference below cannot hit an
    // empty optional.
    ASSERT_EQ(sample.hue.has_value(), c.slider.has_value());
    if (c.slider) {
        EXPECT_EQ(std::round(*sample.hue), *c.slider);
    }
}

// Red at 0 fits the 29 degree turn of the hue slider checked above. The channels of "nearly_grey"
// differ by 3 levels at most, too little for a usable hue, so it is treated like pure grey.
INSTANTIATE_TEST_SUITE_P(Table, PickedHue,
                         testing::Values(HueCase{"red", {255, 0, 0}, 0.0f}, HueCase{"green", {0, 255, 0}, 113.0f},
                                         HueCase{"blue", {0, 0, 255}, 235.0f}, HueCase{"grey", {128, 128, 128}, std::nullopt},
                                         HueCase{"nearly_grey", {130, 128, 127}, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// The divider takes a position of its own, so the light sources sit at 4 to 9. The row numbers in
// the preset and menu tests depend on this order.
TEST(WhiteBalanceChoices, ThreeWithoutTheCamerasAsShotAndTenWithIt) {
    EXPECT_EQ(white_balance_choices(false), (std::vector<std::string>{"As shot", "Auto", "Custom"}));
    const auto all = white_balance_choices(true);
    EXPECT_EQ(all, (std::vector<std::string>{"As shot", "Auto", "Custom", "-", "Daylight", "Cloudy", "Shade", "Tungsten",
                                             "Fluorescent", "Flash"}));
}

// Column and row are signed so that a pick left of the picture can be expressed; a pick outside it
// yields no sample.
struct BlockCase {
    std::string name;
    std::int64_t col, row;
    std::optional<std::uint8_t> red;  // the mean of the block's red bytes
};

class PickedBlock : public testing::TestWithParam<BlockCase> {};

// An 8 × 6 picture whose red byte is its row × 10 + its column.
TEST_P(PickedBlock, MeanOfTheClippedFiveByFive) {
    irisel::RgbaImage8 image;
    image.width = 8;
    image.height = 6;
    // Rows are the outer loop because the samples lie row by row, four bytes to a pixel. The
    // largest red value is 57, so nothing overflows the byte.
    for (std::uint8_t y = 0; y < 6; ++y)
        for (std::uint8_t x = 0; x < 8; ++x)
            for (std::uint8_t v : {static_cast<std::uint8_t>(y * 10 + x), std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255}})
                image.samples.push_back(v);
    const auto& c = GetParam();
    // The block reaches two pixels to each side and is cut at the picture's edges. Around (3, 2)
    // it covers columns 1 to 5 and rows 0 to 4, with a mean of 2 × 10 + 3 = 23. At the corner only
    // columns and rows 0 to 2 remain, with a mean of 11.
    const auto sample = vantrel::image_develop::color_shift::block_mean(image, c.col, c.row);
    ASSERT_EQ(sample.has_value(), c.red.has_value());
    if (c.red) { EXPECT_EQ(sample->rgb[0], *c.red); }
}

// Last row: rows 3 to 5 around column 3 (cols 1 to 5): mean of 40 … 55 = 43 (truncated).
INSTANTIATE_TEST_SUITE_P(Table, PickedBlock,
                         testing::Values(BlockCase{"inside", 3, 2, 23}, BlockCase{"last_row", 3, 5, 43},
                                         BlockCase{"corner", 0, 0, 11}, BlockCase{"left_of_it", -1, 2, std::nullopt},
                                         BlockCase{"below_it", 3, 6, std::nullopt}, BlockCase{"right_of_it", 8, 0, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// In the calls to `drag_point` the number between x and y is the phase: 0 presses, 1 moves and 2
// releases.
TEST(CurveEditor, AChosenChannelOutOfRangeIsClampedAndAStoredOneShowsMaster) {
    Editor editor;
    // Chosen channels are clamped: past blue shows blue, below master shows master.
    for (const auto& [channel, shown] : std::initializer_list<std::pair<int, int>>{{7, 3}, {4, 3}, {-1, 0}, {2, 2}}) {
        curve::choose_channel(editor, channel);
        EXPECT_EQ(editor.curve_channel, shown) << channel;
    }
    editor.curve_channel = 7;  // however it got there
    // An out-of-range stored channel is handled differently from a chosen one: it falls back to
    // master, not to blue. The new point therefore lands in channel 0, and channel 3 keeps its two
    // ends.
    EXPECT_TRUE(curve::drag_point(editor, 0.5f, 0, 0.5f));
    EXPECT_EQ(editor.curve_editor[0].size(), 3u);
    EXPECT_EQ(editor.curve_editor[3].size(), 2u);
}

// The press at height 0.9 adds a point on the curve at 0.5, so the grip is 0.4 above it. Moving
// the pointer to 1.0 puts the point at 0.6, not 1.0; without the offset it would jump to the
// pointer.
TEST(CurveEditor, TheGripKeepsItsOffsetThroughTheMove) {
    Editor editor;
    ASSERT_TRUE(curve::drag_point(editor, 0.5f, 0, 0.9f));
    ASSERT_EQ(editor.curve_editor[0].size(), 3u);
    EXPECT_FLOAT_EQ(editor.curve_editor[0][1].x, 0.5f);
    EXPECT_NEAR(editor.curve_editor[0][1].y, 0.5f, 1e-5f);
    EXPECT_TRUE(curve::drag_point(editor, 0.6f, 1, 1.0f));
    EXPECT_FLOAT_EQ(editor.curve_editor[0][1].x, 0.6f);
    EXPECT_NEAR(editor.curve_editor[0][1].y, 0.6f, 1e-5f);
    // Above the top it stops at 1.
    EXPECT_TRUE(curve::drag_point(editor, 0.6f, 1, 1.8f));
    EXPECT_FLOAT_EQ(editor.curve_editor[0][1].y, 1.0f);
}

TEST(CurveEditor, PressesThatInsertNothing) {
    Editor editor;
    // Within 0.01 of the first point in x, too far from it for a hit.
    EXPECT_FALSE(curve::drag_point(editor, 0.005f, 0, 0.5f));
    EXPECT_EQ(editor.curve_editor[0].size(), 2u);
    EXPECT_FALSE(editor.curve_drag);
    // A full channel takes no new point but a press near a point still grabs it.
    editor.curve_editor[0].clear();
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(i) / 15.0f;
        editor.curve_editor[0].push_back({x, x});
    }
    // 0.1 lies between the points at 0.067 and 0.133, and the height of 0.9 is far from both, so
    // there is nothing to grab and no room to insert.
    EXPECT_FALSE(curve::drag_point(editor, 0.1f, 0, 0.9f));
    EXPECT_EQ(editor.curve_editor[0].size(), 16u);
    // The point at 3 / 15 = 0.2 is 0.03 away and is the nearest, hence index 3.
    EXPECT_TRUE(curve::drag_point(editor, 0.2f + 0.03f, 0, 0.2f));
    ASSERT_TRUE(editor.curve_drag);
    EXPECT_EQ(editor.curve_drag->index, 3u);
}

TEST(CurveEditor, TheFirstPointMovesAlongXButStays) {
    Editor editor;
    editor.curve_editor[0] = {{0, 0}, {0.3f, 0.4f}, {1, 1}};
    // Grabs the first point with an offset of 0.01. The next move asks for x = 0.49 but is stopped
    // at 0.29, 0.01 short of the neighbour at 0.3.
    ASSERT_TRUE(curve::drag_point(editor, 0.01f, 0, 0.01f));
    EXPECT_TRUE(curve::drag_point(editor, 0.5f, 1, 0.2f));
    EXPECT_NEAR(editor.curve_editor[0][0].x, 0.29f, 1e-6f);
    EXPECT_TRUE(curve::drag_point(editor, -3.0f, 1, 0.0f));
    EXPECT_FLOAT_EQ(editor.curve_editor[0][0].x, 0.0f);
    curve::drag_point(editor, 0, 2, 0);
    EXPECT_FALSE(curve::remove_point(editor, 0.0f, 0.0f));
    EXPECT_EQ(editor.curve_editor[0].size(), 3u);
}

// The return value of a press says that a point was grabbed, while that of a move says that the
// curve changed. `edit_changed` stays off for both here, so a plain click on a point leaves the
// edit alone.
TEST(CurveEditor, AMoveThatLeavesThePointCommitsNothing) {
    Editor editor;
    editor.curve_editor[0] = {{0, 0}, {0.5f, 0.7f}, {1, 1}};
    ASSERT_TRUE(curve::drag_point(editor, 0.5f, 0, 0.7f));  // grabbed, not changed
    EXPECT_FALSE(editor.edit_changed);
    EXPECT_FALSE(curve::drag_point(editor, 0.5f, 1, 0.7f));
    EXPECT_FALSE(editor.edit_changed);
    EXPECT_EQ(editor.edit.develop.tone_curve.master, vantrel_core::edit::CurvePoints::identity());
}

TEST(CurveEditor, OfEquallyNearPointsTheFirstIsHit) {
    Editor editor;
    // Both inner points are exactly 0.03125 from the press, and these numbers have exact binary
    // forms, so the tie is not broken by rounding.
    editor.curve_editor[0] = {{0, 0}, {0.46875f, 0.5f}, {0.53125f, 0.5f}, {1, 1}};
    ASSERT_TRUE(curve::drag_point(editor, 0.5f, 0, 0.5f));
    ASSERT_TRUE(editor.curve_drag);
    EXPECT_EQ(editor.curve_drag->index, 1u);
}

// A middle point on the diagonal still counts as identity. Other curves are drawn in a 1000 by
// 1000 box with y pointing down, so the path starts at "0.0 1000.0". The 128 steps are 1 / 128
// wide, which puts the second x at 7.8125, written 7.8.
TEST(CurvePaths, IdentityIsEmptyAndOthersSample129PointsWithOneDecimal) {
    EXPECT_EQ(curve::curve_path({{0, 0}, {0.5f, 0.5f}, {1, 1}}), QString());
    const std::string path = curve::curve_path({{0, 0}, {0.5f, 0.7f}, {1, 1}}).toStdString();
    EXPECT_EQ(path.rfind("M 0.0 1000.0 L 7.8 ", 0), 0u) << path.substr(0, 40);
    EXPECT_TRUE(path.ends_with(" L 1000.0 0.0")) << path.substr(path.size() - 30);
    // Starts at 1 for the point after "M", which has no " L " before it.
    std::size_t pairs = 1, at = 0;
    while ((at = path.find(" L ", at)) != std::string::npos) {
        ++pairs;
        at += 3;
    }
    EXPECT_EQ(pairs, 129u);
}

// A channel whose points all lie on the diagonal is already straight, so resetting it reports no
// change even though it holds an extra point. Once the middle point is off the diagonal, the reset
// writes the identity to the edit; channel 2 is green.
TEST(CurveEditor, ResettingAStraightChannelChangesNothing) {
    Editor editor;
    editor.curve_channel = 2;
    editor.curve_editor[2] = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    const auto before = editor.edit;
    EXPECT_FALSE(curve::reset_channel(editor));
    EXPECT_EQ(editor.edit, before);
    EXPECT_FALSE(editor.edit_changed);
    editor.curve_editor[2] = {{0, 0}, {0.5f, 0.7f}, {1, 1}};
    EXPECT_TRUE(curve::reset_channel(editor));
    EXPECT_TRUE(editor.edit_changed);
    EXPECT_EQ(editor.edit.develop.tone_curve.green, vantrel_core::edit::CurvePoints::identity());
}

TEST(CurveEditor, PointsAddedMovedAndRemoved) {
    Editor editor;
    // A press between the ends adds a point at the curve's height and grabs it.
    EXPECT_TRUE(curve::drag_point(editor, 0.5f, 0, 0.9f));
    ASSERT_EQ(editor.curve_editor[0].size(), 3u);
    EXPECT_NEAR(editor.curve_editor[0][1].y, 0.5f, 1e-4f);
    EXPECT_TRUE(curve::drag_point(editor, 0.5f, 1, 0.95f));
    EXPECT_NEAR(editor.curve_editor[0][1].y, 0.55f, 1e-4f);
    // Dragged past its neighbour it stops 0.01 short of it.
    EXPECT_TRUE(curve::drag_point(editor, 1.5f, 1, 0.95f));
    // The end point at x = 1 holds it back to 1 - 0.01 = 0.99, which keeps the points in order
    // along x.
    EXPECT_NEAR(editor.curve_editor[0][1].x, 0.99f, 1e-5f);
    EXPECT_TRUE(curve::drag_point(editor, 0, 2, 0));
    EXPECT_EQ(editor.edit.develop.tone_curve.master.points.size(), 3u);
    // No new point within 0.01 of an existing x.
    EXPECT_FALSE(curve::drag_point(editor, 0.985f, 0, 0.2f));
    EXPECT_EQ(editor.curve_editor[0].size(), 3u);
    // End points stay; the inner point goes.
    EXPECT_FALSE(curve::remove_point(editor, 0, 0));
    EXPECT_TRUE(curve::remove_point(editor, 0.99f, 0.54f));
    EXPECT_EQ(editor.curve_editor[0].size(), 2u);
}

// The channel starts with its two ends, so fourteen presses fill it and the remaining six must add
// nothing. The presses are about 0.047 apart in x, well over the 0.01 that would refuse them for
// closeness.
TEST(CurveEditor, AtMostSixteenPoints) {
    Editor editor;
    for (int i = 1; i <= 20; ++i) curve::drag_point(editor, static_cast<float>(i) / 21.5f, 0, 0.9f);
    EXPECT_EQ(editor.curve_editor[0].size(), curve::kMaxPoints);
}

}  // namespace
}  // namespace editor_test
