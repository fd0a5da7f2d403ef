/*
 * Checks the title bar's row as a whole, from inputs to pixel places and size limits. Each case's
 * BarRowInputs go through bar_row, which yields a fixed-length list of cells and a box. solve_box
 * then turns these into positions for a given width, and bar_limits turns them into the limits of
 * the whole bar. Absent controls stay in the list as invisible cells, so a cell's index means the
 * same control in every case.
 */
#include "app/ui/titlebar/title_bar_rules.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel::ui::titlebar {
namespace {

using widgets::Placement;
using widgets::unbounded;

struct RowCase {
    const char* name;
    // The left padding follows traffic_lights even when the buttons are hidden: with both flags
    // set the lights cell is absent, yet the logo still starts at 18. Hiding the buttons also
    // removes the captions and sets the right padding to 12.
    BarRowInputs inputs;
    double width;
    // Expected {x, width} per cell; nullopt for a cell that must be absent.
    std::array<std::optional<Placement>, bar_cell_count> expected;
};

// The order of expected is lights, logo, separator, switch, photo bar, gap, history, update,
// export, settings, captions. Entries left off the end become nullopt and would demand an
// invisible cell.
class BarRowSolve : public testing::TestWithParam<RowCase> {};

TEST_P(BarRowSolve, PlacesEveryCell) {
    const RowCase& c = GetParam();
    const BarRow row = bar_row(c.inputs);
    // Hidden cells get a placement too, so placed, cells and expected share one index.
    const auto placed = widgets::solve_box(row.cells, row.box, c.width);
    for (std::size_t i = 0; i < bar_cell_count; ++i) {
        // An absent cell is checked for visibility alone. The continue also keeps the code below
        // from reading through an empty optional.
        if (!c.expected[i]) {
            EXPECT_FALSE(row.cells[i].visible) << "cell " << i;
            continue;
        }
        // A missing cell ends the case here, since its position and size would only add noise.
        ASSERT_TRUE(row.cells[i].visible) << "cell " << i;
        EXPECT_NEAR(placed[i].position, c.expected[i]->position, 1e-9) << "cell " << i;
        EXPECT_NEAR(placed[i].size, c.expected[i]->size, 1e-9) << "cell " << i;
    }
}

// Minimum, preferred, maximum, stretch. Despite the unbounded maximum, export stays at 90 in the
// wide cases, because the gap stretches and takes the spare width: in the first case it runs from
// 343 to 706, which is 363.
const Hints export_hints{80, 90, unbounded, 0};
const std::nullopt_t none = std::nullopt;

// Widths: lights 68, logo 84, separator 1, switch 206 (94 compact), history 94, export 90,
// settings 30, captions 138; spacing 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarRowSolve,
    testing::Values(
        // 16 | logo 84 | 1 | 206 | gap | export 90 | settings 30 | captions 138, ending at 1000.
        RowCase{"CaptionButtonsEndAtTheRightEdge",
                {.export_hints = export_hints},
                1000,
                {none, Placement{16, 84}, Placement{112, 1}, Placement{125, 206}, none,
                 Placement{343, 1000 - 138 - 12 - 30 - 12 - 90 - 12 - 343}, none, none,
                 Placement{718, 90}, Placement{820, 30}, Placement{862, 138}}},
        RowCase{"TrafficLightsStartAfter18AndTheRowEnds12Early",
                {.traffic_lights = true, .export_hints = export_hints},
                1000,
                {Placement{18, 68}, Placement{98, 84}, Placement{194, 1}, Placement{207, 206}, none,
                 Placement{425, 1000 - 12 - 30 - 12 - 90 - 12 - 425}, none, none,
                 Placement{856, 90}, Placement{958, 30}, none}},
        RowCase{"HiddenWindowButtonsLeaveNoButtonsAndPad12",
                {.traffic_lights = true, .hide_window_buttons = true, .export_hints = export_hints},
                1000,
                {none, Placement{18, 84}, Placement{114, 1}, Placement{127, 206}, none,
                 Placement{345, 1000 - 12 - 30 - 12 - 90 - 12 - 345}, none, none,
                 Placement{856, 90}, Placement{958, 30}, none}},
        RowCase{"NarrowDevelopWithPhotoHistoryAndUpdate",
                {.compact = true, .photo_bar = true, .history = true, .update = true,
                 .photo_bar_hints = {0, 200, unbounded, 0}, .update_hints = {30, 30, unbounded, 0},
                 .export_hints = export_hints},
                1000,
                {none, Placement{16, 84}, Placement{112, 1}, Placement{125, 94}, Placement{231, 200},
                 Placement{443, 1000 - 138 - 12 - 30 - 12 - 90 - 12 - 30 - 12 - 94 - 12 - 443},
                 Placement{1000 - 138 - 12 - 30 - 12 - 90 - 12 - 30 - 12 - 94, 94},
                 Placement{1000 - 138 - 12 - 30 - 12 - 90 - 12 - 30, 30}, Placement{718, 90},
                 Placement{820, 30}, Placement{862, 138}}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The minimum is the smaller of 40 and the asked width, so 100 gives 40 but 30 gives 30 and never
// exceeds the preferred size. With the controls the sums are 212 and 278.
TEST(PhotoBarHints, ControlsAddTheFileInfoButtonAndTheStripEightApart) {
    EXPECT_EQ(photo_bar_hints(100, false), (Hints{40, 100, unbounded, 0}));
    EXPECT_EQ(photo_bar_hints(30, false), (Hints{30, 30, unbounded, 0}));
    // The file-info button asks for 30 (16 + 7 + 7) and allows 24.
    EXPECT_EQ(photo_bar_hints(100, true), (Hints{40 + 8 + 24 + 8 + 132, 100 + 8 + 30 + 8 + 132, unbounded, 0}));
}

// In the first case seven cells are present, hence six spacings: the minimum is 627 and the
// preferred width 637, the 10 between them being export's 80 against 90. The gap adds no width of
// its own but still costs a spacing.
struct LimitsCase {
    const char* name;
    BarRowInputs inputs;
    double min_width;
    double preferred_width;
};

class BarLimitsReport : public testing::TestWithParam<LimitsCase> {};

TEST_P(BarLimitsReport, SumsThePresentCellsAcrossAndHolds48Down) {
    const LimitsCase& c = GetParam();
    const BarLimits limits = bar_limits(bar_row(c.inputs));
    EXPECT_DOUBLE_EQ(limits.width.min, c.min_width);
    // Compares the preferred width after clamping to the limits, which is the size a layout would
    // really ask for.
    EXPECT_DOUBLE_EQ(widgets::clamped_preferred(limits.width), c.preferred_width);
    EXPECT_EQ(limits.width.max, unbounded);  // the gap takes any spare width
    // Equal minimum, preferred and maximum pin the height, so spare height can't stretch the bar.
    EXPECT_DOUBLE_EQ(limits.height.min, 48);
    EXPECT_DOUBLE_EQ(limits.height.preferred, 48);
    EXPECT_DOUBLE_EQ(limits.height.max, 48);
}

// Cells present: logo 84, separator 1, switch, gap 0, export 80/90, settings 30/30, and the rest
// as each case adds; spacing 12 between present cells; paddings 16/0, or 18/12 with lights.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarLimitsReport,
    testing::Values(
        LimitsCase{"CaptionButtons", {.export_hints = export_hints},
                   16 + 84 + 1 + 206 + 0 + 80 + 30 + 138 + 6 * 12,
                   16 + 84 + 1 + 206 + 0 + 90 + 30 + 138 + 6 * 12},
        LimitsCase{"TrafficLights", {.traffic_lights = true, .export_hints = export_hints},
                   18 + 68 + 84 + 1 + 206 + 0 + 80 + 30 + 6 * 12 + 12,
                   18 + 68 + 84 + 1 + 206 + 0 + 90 + 30 + 6 * 12 + 12},
        LimitsCase{"HiddenButtonsNarrowDevelop",
                   {.hide_window_buttons = true, .compact = true, .photo_bar = true, .history = true,
                    .photo_bar_hints = {100, 200, unbounded, 0}, .export_hints = export_hints},
                   16 + 84 + 1 + 94 + 100 + 0 + 94 + 80 + 30 + 7 * 12 + 12,
                   16 + 84 + 1 + 94 + 200 + 0 + 94 + 90 + 30 + 7 * 12 + 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::ui::titlebar
