#include <gtest/gtest.h>

#include <cmath>

#include "app/ui/globals/platform_state.hpp"
#include "app/ui/widgets/spinner.hpp"

namespace vantrel::ui::widgets {
namespace {

TEST(Spinner, QuarterTurnEvery200Ms) {
    // The arc spans the ring from the top clockwise to the right; rotated by these angles it
    // covers the top-right, bottom-right, bottom-left and top-left quarters.
    EXPECT_DOUBLE_EQ(spinner_angle(0), 0);
    EXPECT_DOUBLE_EQ(spinner_angle(200), 90);
    EXPECT_DOUBLE_EQ(spinner_angle(400), 180);
    EXPECT_DOUBLE_EQ(spinner_angle(600), 270);
    EXPECT_DOUBLE_EQ(spinner_angle(800), 0);
    EXPECT_DOUBLE_EQ(spinner_angle(1000.5), 90.225);
}

// sRGB to Display P3: both use the sRGB transfer curve; the primaries differ.
std::uint32_t to_display_p3(std::uint32_t srgb) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto encode = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    };
    const double r = linear(((srgb >> 16) & 0xff) / 255.0);
    const double g = linear(((srgb >> 8) & 0xff) / 255.0);
    const double b = linear((srgb & 0xff) / 255.0);
    const double pr = 0.8224621 * r + 0.1775380 * g;
    const double pg = 0.0331941 * r + 0.9668058 * g;
    const double pb = 0.0170827 * r + 0.0723974 * g + 0.9105199 * b;
    auto byte = [&](double c) { return static_cast<std::uint32_t>(std::lround(encode(c) * 255)); };
    return byte(pr) << 16 | byte(pg) << 8 | byte(pb);
}

TEST(Accents, DisplayP3TwinsAreTheSameColours) {
    // Catches a colour written with red and blue swapped: its twin would no longer match.
    namespace palette = globals::palette;
    const std::pair<const char*, const globals::PaletteColor*> twins[] = {
        {"accent", &palette::accent},           {"accent_hover", &palette::accent_hover},
        {"accent_pressed", &palette::accent_pressed}, {"accent_soft", &palette::accent_soft},
        {"blue", &palette::blue},               {"close_red", &palette::close_red},
        {"red", &palette::red},                 {"red_light", &palette::red_light},
        {"green", &palette::green},             {"signal_red", &palette::signal_red},
        {"signal_yellow", &palette::signal_yellow}, {"signal_green", &palette::signal_green},
    };  // orange's twin is given, not converted
    for (const auto& [name, colour] : twins) {
        const std::uint32_t p3 = to_display_p3(colour->srgb.rgb() & 0xffffff);
        const std::uint32_t want = colour->p3.rgb() & 0xffffff;
        for (int shift : {16, 8, 0}) {
            const int w = static_cast<int>((want >> shift) & 0xff);
            const int got = static_cast<int>((p3 >> shift) & 0xff);
            EXPECT_LE(std::abs(w - got), 1) << name << " channel " << shift;
        }
        EXPECT_EQ(colour->srgb.alpha(), colour->p3.alpha()) << name;
    }
}

}  // namespace
}  // namespace vantrel::ui::widgets
