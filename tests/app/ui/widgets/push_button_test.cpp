/*
 * Checks how a button lays out its padding, an optional icon or spinner, and its label. A look,
 * chosen by button_look or primary_button_look, supplies the sizes; solve_button_row turns it, the
 * label width and the button width into width hints and positions. The table solves each row
 * twice, first for the preferred width and then for the places at that width.
 */
#include "app/ui/widgets/push_button.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::widgets {
namespace {

// One button and its expected layout. The spinner and icon flags are separate because both can be
// set, and then the spinner's position is the one compared.
struct RowCase {
    const char* name;
    ButtonLook look;
    bool spinner;
    bool icon;
    double label;
    double preferred;
    double indicator_x;  // of the shown indicator, at the preferred width
    double label_x;
    double indicator_y;
};

class ButtonRows : public testing::TestWithParam<RowCase> {};

TEST_P(ButtonRows, PreferredWidthAndPlaces) {
    const RowCase& c = GetParam();
    // The hints are read from a solve at width 0: the preferred width comes from the content, so
    // it is known before the button has a width.
    const double preferred = solve_button_row(c.look, c.spinner, c.icon, c.label, 0).hints.preferred;
    EXPECT_DOUBLE_EQ(preferred, c.preferred);
    const ButtonRow row = solve_button_row(c.look, c.spinner, c.icon, c.label, preferred);
    EXPECT_DOUBLE_EQ(row.hints.min, c.preferred);  // the label's natural width is its minimum
    EXPECT_EQ(row.hints.max, unbounded);
    EXPECT_DOUBLE_EQ(c.spinner ? row.spinner_x : row.icon_x, c.indicator_x);
    EXPECT_DOUBLE_EQ(row.label_x, c.label_x);
    EXPECT_DOUBLE_EQ(row.label_width, c.label);
    EXPECT_DOUBLE_EQ(row.indicator_y, c.indicator_y);
}

// With an icon the small look adds up to 10 + 14 + 6 + 40 + 12 = 82, which puts the label at 10 +
// 14 + 6 = 30 and the indicator at (32 - 14) / 2 = 9 from the top. The large look gives 16 + 16 +
// 8 + 40 + 18 = 98. An empty label drops the gap and leaves the two paddings, 12 + 12 or 16 + 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRows,
    testing::Values(
        RowCase{"ButtonEmpty", button_look(false, 32), false, false, 0, 24, 12, 12, 9},
        RowCase{"ButtonText", button_look(false, 32), false, false, 40, 64, 12, 12, 9},
        RowCase{"ButtonIcon", button_look(true, 32), false, true, 40, 82, 10, 30, 9},
        RowCase{"PrimaryEmpty", primary_button_look(false, false, false), false, false, 0, 24,
                12, 12, 9},
        RowCase{"PrimaryLargeEmpty", primary_button_look(false, true, false), false, false, 0,
                34, 16, 16, 10},
        RowCase{"PrimaryIcon", primary_button_look(true, false, false), false, true, 40, 82, 10,
                30, 9},
        // busy: the spinner takes the icon's cell; the left padding follows the icon alone.
        RowCase{"PrimaryBusyWithIcon", primary_button_look(true, false, false), true, true, 40, 82,
                10, 30, 9},
        RowCase{"PrimaryBusyWithoutIcon", primary_button_look(false, false, false), true, false,
                40, 84, 12, 32, 9},
        RowCase{"PrimaryLargeIcon", primary_button_look(true, true, false), false, true, 40, 98,
                16, 40, 10},
        RowCase{"PrimaryCompactLarge", primary_button_look(true, true, true), false, true, 40, 98,
                16, 40, 7}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(ButtonRows, WiderButtonsCentreTheirContent) {
    // The button is 182 - 82 = 100 wider than it needs, so half of that moves the icon from 10 to
    // 60 and the label from 30 to 80.
    const ButtonRow row = solve_button_row(button_look(true, 32), false, true, 40, 182);
    EXPECT_DOUBLE_EQ(row.icon_x, 60);
    EXPECT_DOUBLE_EQ(row.label_x, 80);
}

TEST(PrimaryButtonLook, Variants) {
    const ButtonLook normal = primary_button_look(false, false, false);
    EXPECT_EQ(normal.height, 32);
    EXPECT_EQ(normal.radius, 6);
    EXPECT_EQ(normal.font_size, 12);
    EXPECT_EQ(normal.font_weight, 600);
    const ButtonLook large = primary_button_look(false, true, false);
    EXPECT_EQ(large.height, 36);
    EXPECT_EQ(large.radius, 8);
    EXPECT_EQ(large.font_size, 14);
    EXPECT_EQ(large.indicator, 16);
    const ButtonLook compact = primary_button_look(false, true, true);
    EXPECT_EQ(compact.height, 30);
    EXPECT_EQ(compact.radius, 8);
    EXPECT_EQ(compact.padding_right, 18);
    // Compact without large keeps the small indicator.
    EXPECT_EQ(primary_button_look(false, false, true).indicator, 14);
    EXPECT_EQ(button_look(false, 32).font_weight, 500);
}

}  // namespace
}  // namespace vantrel::ui::widgets
