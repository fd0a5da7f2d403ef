// The settings window's page column: the pass that places the shown body, and the pages' size
// rules measured with a stand-in text measure (8 px per character, 20 px lines), so that
// wrapping is predictable.
#include "app/ui/settings/page_column.hpp"
#include "app/ui/settings/page_rules.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::ui::settings {
namespace {

constexpr double char_width = 8;
constexpr double line_height = 20;

double lines_of(const Text& text, double width) {
    if (width < 0) return 1;
    const double per_line = std::max(1.0, std::floor(width / char_width));
    return std::max(1.0, std::ceil(text.text.size() / per_line));
}

const Measure measure = [](const Text& text, double width) { return lines_of(text, width) * line_height; };

Bodies only(int page, Hints hints) {
    Bodies bodies;
    bodies[page] = hints;
    return bodies;
}

TEST(PageColumn, WithNoBodyTheColumnIsItsPaddings) {
    const ColumnLayout layout = column_pass({});
    EXPECT_DOUBLE_EQ(layout.height, 56);
    for (const auto& slot : layout.places) EXPECT_FALSE(slot);
    EXPECT_DOUBLE_EQ(column_width_info({}).preferred, 56);
    EXPECT_EQ(column_width_info({}).max, unbounded);
}

TEST(PageColumn, TheShownBodyStandsAtEightWithItsPreferredHeight) {
    const ColumnLayout about = column_pass(only(about_number, {100, 340, unbounded, 1}));
    ASSERT_TRUE(about.places[about_number]);
    EXPECT_EQ(*about.places[about_number], (Placement{8, 340}));
    EXPECT_DOUBLE_EQ(about.height, 340 + 56);
    EXPECT_EQ(about.vertical.max, unbounded);

    // A preferred height outside the body's own limits is clamped into them.
    EXPECT_EQ(*column_pass(only(7, {400, 300, unbounded, 0})).places[7], (Placement{8, 400}));
    EXPECT_EQ(*column_pass(only(0, {0, 300, 120, 0})).places[0], (Placement{8, 120}));

    // After a switch only the new body has a pair.
    const ColumnLayout keyboard = column_pass(only(7, {0, 90, unbounded, 0}));
    for (int k = 0; k < page_count; ++k) EXPECT_EQ(keyboard.places[k].has_value(), k == 7) << k;
}

TEST(PageColumn, WidthIsTheAllottedWidthUpToTheBodiesMaximum) {
    EXPECT_DOUBLE_EQ(column_width(580, column_width_info(only(0, {0, 0, unbounded, 0}))), 580);
    // A body of at most 400 makes a column of at most 456.
    const Hints narrow = column_width_info(only(8, {200, 300, 400, 0}));
    EXPECT_EQ(narrow, (Hints{256, 356, 456, 0}));
    EXPECT_DOUBLE_EQ(column_width(580, narrow), 456);
    EXPECT_DOUBLE_EQ(body_width(456), 400);
    EXPECT_DOUBLE_EQ(body_width(30), 0);
}

struct PageCase {
    const char* name;
    int page;
    int shown;
};

class ShownPage : public testing::TestWithParam<PageCase> {};

TEST_P(ShownPage, NumbersOutsideTheListShowAbout) { EXPECT_EQ(shown_page(GetParam().page), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Cases, ShownPage,
                         testing::Values(PageCase{"display", 0, 0}, PageCase{"keyboard", 7, 7},
                                         PageCase{"about", 8, 8}, PageCase{"past the end", 9, 8},
                                         PageCase{"negative", -1, 8}),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return test_support::case_name(info.index, info.param.name);
                         });

TEST(StackRule, EmptyStacksAndDividers) {
    EXPECT_EQ(stack_info({}, {18, 8, 48, true}), (Hints{56, 56, 56, 0}));
    EXPECT_EQ(stack_info({}, {18, 8, 48, false}).max, unbounded);
    // A divider takes exactly one pixel; absent cells take neither room nor spacing.
    const std::array cells{Cell{divider_info}, Cell{{10, 10, 10, 0}, false}, Cell{fixed_info(30)}};
    EXPECT_EQ(stack_info(cells, {18}), (Hints{1 + 18 + 30, 1 + 18 + 30, 1 + 18 + 30, 1}));
    // A stack that doesn't stretch offers no maximum.
    EXPECT_EQ(stack_info(cells, {18, 0, 0, false}).max, unbounded);
}

TEST(AcrossRule, RowHeightsAndWrappers) {
    const std::array cells{Cell{{20, 20, 20, 0}}, Cell{button_info}};
    EXPECT_EQ(across_info(cells), (Hints{32, 32, 32, 0}));
    EXPECT_EQ(across_info(cells, 14, 2), (Hints{48, 48, 48, 0}));
    EXPECT_DOUBLE_EQ(wrapped_row({0, 0, 1, 3}).stretch, 1);
    EXPECT_EQ(non_stretching({5, 2, 8, 2}), (Hints{5, 5, unbounded, 2}));
}

TEST(OptionPages, RowsStackWithoutSpacing) {
    EXPECT_DOUBLE_EQ(options_info({}).preferred, 0);
    const std::vector rows{fixed_info(28), fixed_info(64), fixed_info(46)};
    EXPECT_DOUBLE_EQ(options_info(rows).preferred, 138);
}

PresetsPage presets(std::optional<double> list_height) {
    PresetsPage page{{"YOUR PRESETS", heading_text}, std::nullopt, list_height, {"Presets folder"},
                     Text{"/home/a/Presets", small_text}, 2, 150};
    if (!list_height) page.empty_note = Text{"No presets yet", small_text};
    return page;
}

TEST(PresetsPage, TheListPanelIsAtMost222High) {
    EXPECT_EQ(preset_list_info(40), (Hints{42, 0, 42, 1}));
    EXPECT_EQ(preset_list_info(6 * 40), (Hints{222, 0, 222, 1}));
    EXPECT_EQ(preset_list_info(20 * 40), (Hints{222, 0, 222, 1}));

    // Title 20, 8, panel; 18, divider 1, 18; folder row: the taller of label + 3 + path and the buttons.
    const double folder_row = std::max(20.0 + 3 + 20, 32.0);
    EXPECT_DOUBLE_EQ(presets_page(measure, presets(40), 500).preferred, 20 + 8 + 42 + 18 + 1 + 18 + folder_row);
    EXPECT_DOUBLE_EQ(presets_page(measure, presets(6 * 40), 500).preferred, 20 + 8 + 222 + 18 + 1 + 18 + folder_row);
    // With no preset the note takes the panel's place, 8 px under the title.
    EXPECT_DOUBLE_EQ(presets_page(measure, presets(std::nullopt), 500).preferred, 20 + 8 + 20 + 18 + 1 + 18 + folder_row);
}

EditsPage edits(bool can_pick_files) {
    return {{"CATALOG", heading_text}, {"312 photos have edits · 1.2 MB", small_text},
            {"Last backed up today", small_text}, {"Back up"}, 120, {100, 100, 100, 0}, can_pick_files,
            {70, 70, 70, 0}, {50, 50, 50, 0}};
}

TEST(EditsPage, WithoutFilePickingItLosesThreeBlocksAndTheirSpacing) {
    const double with = edits_page(measure, edits(true), 500).preferred;
    const double without = edits_page(measure, edits(false), 500).preferred;
    EXPECT_DOUBLE_EQ(with - without, 1 + 70 + 50 + 3 * 18);
    // Heading 20+4+20+4+20, 18, back-up row 32, 18, divider, 18, options.
    EXPECT_DOUBLE_EQ(without, 68 + 18 + 32 + 18 + 1 + 18 + 100);
}

TEST(KeyboardPage, MouseRowsAreThirtyHighWhateverTheyAsk) {
    KeyboardPage page{{"Rating, copying and exporting act on the open photo or the selected ones."},
                      {{10, 24, 40, 0}, {0, 24, unbounded, 0}},
                      {"WITH THE MOUSE", heading_text},
                      6};
    const double lead = measure(page.lead, 500);
    const double heading = 20 + 16;
    EXPECT_DOUBLE_EQ(keyboard_page(measure, page, 500).preferred, lead + 24 + 24 + heading + 6 * 30 + 9 * 6);
    EXPECT_DOUBLE_EQ(keyboard_page(measure, page, 500).min, lead + 10 + 0 + heading + 6 * 30 + 9 * 6);
}

TEST(PageRules, NarrowingTheColumnRewrapsTheTexts) {
    KeyboardPage keyboard{{"Rating, copying and exporting act on the open photo or the selected ones."}, {}, {"WITH THE MOUSE"}, 0};
    EXPECT_GT(keyboard_page(measure, keyboard, 200).preferred, keyboard_page(measure, keyboard, 600).preferred);

    // A row's text is measured at its cell: the row width less the button and the 16 px gap.
    OptionalDataPage data{{"CAMERA COLOUR PROFILES", heading_text},
                          {"Installed: Maker A, Maker B, Maker C"}, 84, {}};
    const double status_chars = static_cast<double>(data.status.text.size());
    const double fits = status_chars * char_width + 16 + 84;
    EXPECT_DOUBLE_EQ(row_left_width(fits, 84), status_chars * char_width);
    const double one_line = optional_data_page(measure, data, fits).preferred;
    const double two_lines = optional_data_page(measure, data, fits - char_width).preferred;
    EXPECT_DOUBLE_EQ(one_line, 20 + 18 + 32 + 18 + 1 + 18 + 0);
    EXPECT_DOUBLE_EQ(two_lines, one_line + 8);  // the status text, now 40 px, outgrows the 32 px button
}

TEST(PageRules, CloudAndAboutBodiesSkipTheirAbsentBlocks) {
    CloudPage cloud{{"CLOUD STORAGE", heading_text}, std::nullopt, {{"a"}, {"b"}}, std::nullopt, {0, 60, unbounded, 0}};
    const double bare = cloud_page(measure, cloud, 500).preferred;
    EXPECT_DOUBLE_EQ(bare, (20 + 4 + 20 + 4 + 20) + 18 + 1 + 18 + 60);
    cloud.panel_divider = true;
    cloud.backup_panel = Hints{90, 90, 90, 0};
    EXPECT_DOUBLE_EQ(cloud_page(measure, cloud, 500).preferred, bare + 18 + 1 + 18 + 90);

    AboutPage about;
    about.text_column_width = {100, 160, unbounded, 0};
    about.wordmark_height = 24;
    about.text_column_spacing = 4;
    about.version = {"Version 1.1.1", small_text};
    about.copyright = {"© VANTReL", small_text};
    about.links_width = {180, 180, 180, 0};
    about.links = {fixed_info(20), fixed_info(20), fixed_info(20)};
    about.gpu_row = fixed_info(40);
    about.built_with_title = {"BUILT WITH", heading_text};
    about.badge_holder = {0, 10, unbounded, 0};
    about.badge_min_height = 50;
    // Header: the text column (24 + 4 + 20 + 4 + 20 = 72) beside the 64 px logo; then divider,
    // GPU row, divider, and the heading over the badge holder raised to the badge's 50 px.
    const double expected = 72 + 18 + 1 + 18 + 40 + 18 + 1 + 18 + (20 + 4 + 50);
    EXPECT_DOUBLE_EQ(about_page(measure, about, 500).preferred, expected);
    about.options = Hints{80, 80, 80, 0};
    EXPECT_DOUBLE_EQ(about_page(measure, about, 500).preferred, expected + 80 + 18 + 1 + 18);
    // The updates section alone also closes with its divider.
    about.options.reset();
    about.updates_panel = Hints{100, 100, 100, 0};
    EXPECT_DOUBLE_EQ(about_page(measure, about, 500).preferred, expected + 100 + 18 + 1 + 18);
    about.options = Hints{80, 80, 80, 0};
    EXPECT_DOUBLE_EQ(about_page(measure, about, 500).preferred, expected + 100 + 18 + 80 + 18 + 1 + 18);
}

}  // namespace
}  // namespace vantrel::ui::settings
