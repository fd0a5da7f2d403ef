/*
 * Follows slider text both ways. display_text and edit_text turn a value into text, with and
 * without sign and unit; commit_text reads typed text back, then snaps and clamps it to the model.
 * With a host function, commit_text still decides whether the text is a number at all, and only
 * the conversion to a slider value is the host's.
 */
#include "app/ui/develop/kelvin_text.hpp"
#include "app/ui/develop/slider_model.hpp"
#include "app/ui/masks/brush_size_text.hpp"
#include "slider_configs.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

using test_configs::exposure;
using test_configs::gamma;
// The unit is the degree sign, written as its two UTF-8 bytes.
const SliderModel angle{.minimum = -45, .maximum = 45, .step = 1, .decimals = 0, .unit = "\xC2\xB0"};
// The negative decimals are deliberate input for the display table below.
const SliderModel amount{.minimum = 0, .maximum = 100, .step = 1, .decimals = -2, .unit = "%"};

struct DisplayCase {
    const char* name;
    SliderModel model;
    double value;
    // When not empty, this replaces the whole text, unit included.
    const char* value_text;
    char separator;
    const char* expected;
};

class DisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, ReadsAsShown) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(c.model.display_text(c.value, c.value_text, c.separator), c.expected);
}

// A plus appears for the sliders whose range goes below zero, so not for gamma. It follows the
// value and not the rounded digits: 0.001 shows +0.00, while 0 and -0.0 show no sign. A blank
// stands before EV and % but not before the degree sign.
INSTANTIATE_TEST_SUITE_P(
    Slider, DisplayText,
    testing::Values(DisplayCase{"positive exposure", exposure, 0.35, "", '.', "+0.35 EV"},
                    DisplayCase{"zero exposure", exposure, 0, "", '.', "0.00 EV"},
                    DisplayCase{"negative zero exposure", exposure, -0.0, "", '.', "0.00 EV"},
                    DisplayCase{"negative exposure", exposure, -1, "", '.', "-1.00 EV"},
                    DisplayCase{"tiny positive keeps its sign", exposure, 0.001, "", '.', "+0.00 EV"},
                    DisplayCase{"gamma has no sign", gamma, 1, "", '.', "1.00"},
                    DisplayCase{"degrees glued", angle, 5, "", '.', "+5\xC2\xB0"},
                    DisplayCase{"negative decimals count as none", amount, 42.4, "", '.', "42 %"},
                    DisplayCase{"value text verbatim", exposure, 0.35, "Auto", '.', "Auto"},
                    DisplayCase{"german comma", exposure, 0.35, "", ',', "+0,35 EV"},
                    DisplayCase{"german comma negative", exposure, -1.5, "", ',', "-1,50 EV"}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(SliderEditText, NumberAloneWithTheLocaleSeparator) {
    // No plus and no unit here, unlike display_text for the same value.
    EXPECT_EQ(exposure.edit_text(0.35, '.'), "0.35");
    EXPECT_EQ(exposure.edit_text(-1, ','), "-1,00");
    EXPECT_EQ(angle.edit_text(5, '.'), "5");
}

struct CommitCase {
    const char* name;
    const char* text;
    char separator;
    // Empty when the text is refused and the slider keeps its value.
    std::optional<double> value;
};

class CommitText : public testing::TestWithParam<CommitCase> {};

TEST_P(CommitText, SnapsClampsOrKeeps) {
    const CommitCase& c = GetParam();
    const std::optional<double> v = exposure.commit_text(c.text, c.separator);
    // Has to be an ASSERT: a mismatch must stop the test before an empty expected value is
    // dereferenced.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
    if (v) {
        EXPECT_NEAR(*v, *c.value, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exposure, CommitText,
    testing::Values(CommitCase{"snapped to the step", "1.234", '.', 1.25},
                    CommitCase{"clamped to the maximum", "7", '.', 3},
                    CommitCase{"clamped to the minimum", "-12.5", '.', -3},
                    CommitCase{"plus sign and blanks", "  +0.5 ", '.', 0.5},
                    CommitCase{"exponent", "5e-1", '.', 0.5},
                    CommitCase{"german comma", "1,234", ',', 1.25},
                    CommitCase{"point in a comma locale", "1.234", ',', std::nullopt},
                    CommitCase{"comma in a point locale", "1,5", '.', std::nullopt},
                    CommitCase{"a word", "word", '.', std::nullopt},
                    CommitCase{"empty", "", '.', std::nullopt},
                    CommitCase{"not a number", "nan", '.', std::nullopt},
                    CommitCase{"infinity", "inf", '.', std::nullopt},
                    CommitCase{"negative infinity", "-infinity", '.', std::nullopt},
                    CommitCase{"too large to hold", "1e999", '.', std::nullopt},
                    CommitCase{"two signs", "+-1", '.', std::nullopt},
                    CommitCase{"trailing junk", "1.5x", '.', std::nullopt}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// Sliders whose host shows another unit: the Temperature slider in kelvin (its value is
// -1e6 / K) and the brush Size in pixels of a photo whose long side is 6000 px (a size unit is
// 12 px there). The host's conversion reads only a number; its result snaps and clamps.
const SliderModel temperature{.minimum = -500, .maximum = -100, .step = 0.1, .decimals = 0, .unit = "K"};
// At 12 px per unit the range 2 to 250 covers 24 to 3000 px.
const SliderModel brush_size{.minimum = 2, .maximum = 250, .step = 0.01, .decimals = 0, .unit = "px"};
// Gives -1e6 for unreadable text, which would clamp to -500, or 2000 K. That is why commit_text
// has to refuse such text before the host's result is used.
double kelvin_host(std::string_view text) { return value_of_kelvin_text(text); }
double pixels_host(std::string_view text) { return masks::brush_size_from_text(text, 6000); }

struct HostCase {
    const char* name;
    // Points at a slider defined at namespace scope, which outlives the tests.
    const SliderModel* model;
    // A plain function pointer, so a host can't capture anything; pixels_host therefore has the
    // 6000 px built in.
    double (*host)(std::string_view);
    const char* text;
    std::optional<double> value;
};

class HostCommit : public testing::TestWithParam<HostCase> {};

TEST_P(HostCommit, OnlyANumberCommitsAndTheHostsValueSnaps) {
    const HostCase& c = GetParam();
    const std::optional<double> v = c.model->commit_text(c.text, '.', c.host);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text << " gave " << v.value_or(0);
    if (v) {
        EXPECT_NEAR(*v, *c.value, 1e-9);
    }
}

// 5500 K is -181.818 and snaps to -181.8. The slider value rises with the temperature: 1000 K is
// -1000 and clamps to -500, 50000 K is -20 and clamps to -100. In pixels, 480 / 12 = 40, 100 / 12
// = 8.333 snaps to 8.33, and 5 / 12 lies below the minimum 2. The mistyped cases have a letter O
// in place of a zero.
INSTANTIATE_TEST_SUITE_P(
    Hosts, HostCommit,
    testing::Values(HostCase{"kelvin number", &temperature, kelvin_host, "5000", -200},
                    HostCase{"kelvin snapped to the step", &temperature, kelvin_host, "5500", -181.8},
                    HostCase{"kelvin below the range", &temperature, kelvin_host, "1000", -500},
                    HostCase{"kelvin above the range", &temperature, kelvin_host, "50000", -100},
                    HostCase{"kelvin empty keeps", &temperature, kelvin_host, "", std::nullopt},
                    HostCase{"kelvin mistyped keeps", &temperature, kelvin_host, "50OO", std::nullopt},
                    HostCase{"kelvin word keeps", &temperature, kelvin_host, "warm", std::nullopt},
                    HostCase{"pixels number", &brush_size, pixels_host, "480", 40},
                    HostCase{"pixels snapped to the step", &brush_size, pixels_host, "100", 8.33},
                    HostCase{"pixels below the range", &brush_size, pixels_host, "5", 2},
                    HostCase{"pixels mistyped keeps", &brush_size, pixels_host, "48o", std::nullopt},
                    HostCase{"pixels empty keeps", &brush_size, pixels_host, " ", std::nullopt}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui::develop
