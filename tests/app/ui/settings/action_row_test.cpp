// The settings pages' action rows, measured with a stand-in text measure (8 px per character,
// 20 px lines) so that wrapping is predictable.
#include "app/ui/settings/action_row.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::ui::settings::action_row_test {
namespace {

constexpr double char_width = 8;
constexpr double line_height = 20;

const Measure measure = [](const Text& text, double width) {
    if (width < 0) return line_height;
    const double per_line = std::max(1.0, std::floor(width / char_width));
    return std::max(1.0, std::ceil(static_cast<double>(text.text.size()) / per_line)) * line_height;
};

const Text title{"Restore from a backup"};  // 21 characters: 168 px on one line
const Text warning{"Replaces all edits; the catalog is backed up first.", small_text};  // 51: 408 px

struct RowCase {
    const char* name;
    std::vector<Text> texts;
    std::vector<double> buttons;
    double width;
    double text_width;
    double height;
    std::vector<Placement> texts_placed;  // at the row's preferred height
    double buttons_y;
};

class ActionRows : public testing::TestWithParam<RowCase> {};

TEST_P(ActionRows, TextsTakeTheWidthTheButtonsLeaveAndBothCentre) {
    const RowCase& c = GetParam();
    const ActionRow row = action_row(measure, c.texts, c.buttons, c.width);
    EXPECT_DOUBLE_EQ(row.text_width, c.text_width);
    EXPECT_EQ(row.vertical, (Hints{c.height, c.height, unbounded, 0}));
    EXPECT_EQ(row.texts, c.texts_placed);
    EXPECT_DOUBLE_EQ(row.buttons_y, c.buttons_y);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ActionRows,
    testing::Values(
        // One line beside one button: the button decides the height, the title is centred.
        RowCase{"one_line_title_is_centred_on_the_button", {title}, {90}, 500, 500 - 16 - 90, 32, {{6, 20}}, 0},
        // The warning wraps over two lines at 308 px: 20 + 3 + 40 outgrows the buttons, which centre.
        RowCase{"wrapped_warning_grows_the_row", {title, warning}, {60, 110}, 500, 500 - 16 - 176, 63,
                {{0, 20}, {23, 40}}, 15.5},
        // A title over three lines at a narrow width.
        RowCase{"narrow_row_wraps_the_title", {title}, {90}, 186, 80, 60, {{0, 60}}, 14},
        // No buttons: no gap and no 32 px floor.
        RowCase{"no_buttons_take_no_room", {title}, {}, 300, 300, 20, {{0, 20}}, 0}),
    [](const testing::TestParamInfo<RowCase>& info) { return test_support::case_name(info.index, info.param.name); });

TEST(ActionRow, ButtonsStandSixApartAfterTheSixteenPixelGap) {
    const std::vector<double> buttons{60, 110};
    const ActionRow row = action_row(measure, std::vector{title}, buttons, 500);
    EXPECT_DOUBLE_EQ(row.buttons_width, 176);
    EXPECT_DOUBLE_EQ(row.buttons_x, row.text_width + 16);
    EXPECT_DOUBLE_EQ(row.buttons_x + row.buttons_width, 500);
    EXPECT_EQ(row.button_xs, (std::vector<Placement>{{0, 60}, {66, 110}}));
}

TEST(ActionRow, ATallerRowCentresTextsAndButtons) {
    const ActionRow row = action_row(measure, std::vector{title}, std::vector{90.0}, 500, 100);
    EXPECT_EQ(row.texts, (std::vector<Placement>{{40, 20}}));
    EXPECT_DOUBLE_EQ(row.buttons_y, 34);
    // A row given less than its buttons keeps them at the top.
    EXPECT_DOUBLE_EQ(action_row(measure, std::vector{title}, std::vector{90.0}, 500, 20).buttons_y, 0);
}

}  // namespace
}  // namespace vantrel::ui::settings::action_row_test
