#include "app/ui/widgets/dropdown_popup.hpp"
#include "app/ui/widgets/scroll_bar_geometry.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::ui::widgets {
namespace {

std::vector<std::string> numbered(int n) {
    std::vector<std::string> options;
    for (int i = 0; i < n; ++i) options.push_back("Option " + std::to_string(i + 1));
    return options;
}

struct PopupCase {
    const char* name;
    std::vector<std::string> options;
    double content_height;
    double popup_height;
    bool bar_shown;
    double thumb_length;  // checked only while the bar shows
};

class DropdownPopupSize : public testing::TestWithParam<PopupCase> {};

// The popup's list sits 4 px inside its frame; the shared overlay bar over that list gives the
// thumb (track 3 px inside the list at each end).
TEST_P(DropdownPopupSize, RowsFrameAndBar) {
    const PopupCase& c = GetParam();
    EXPECT_DOUBLE_EQ(dropdown_content_height(c.options), c.content_height);
    const double height = dropdown_popup_height(c.options);
    EXPECT_DOUBLE_EQ(height, c.popup_height);
    const ScrollBarGeometry bar{height - 2 * dropdown_popup_inset, c.content_height};
    EXPECT_EQ(bar.shown(), c.bar_shown);
    if (c.bar_shown) { EXPECT_NEAR(bar.handle_length(), c.thumb_length, 1e-9); }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropdownPopupSize,
    testing::Values(
        PopupCase{"a separator is 9 high", {"A", "-", "B"}, 69, 77, false, 0},
        PopupCase{"three options", {"A", "B", "C"}, 90, 98, false, 0},
        PopupCase{"ten options fit", numbered(10), 300, 308, false, 0},
        // 312 of 360 shown: max(24, 306 × 312 / 360).
        PopupCase{"twelve options scroll", numbered(12), 360, 320, true, 265.2},
        PopupCase{"eleven options", numbered(11), 330, 320, true, 306 * 312 / 330.0},
        PopupCase{"just under the cap", [] {
                      auto o = numbered(10);
                      o.push_back("-");
                      return o;
                  }(), 309, 317, false, 0},
        PopupCase{"the sort keys", numbered(6), 180, 188, false, 0},
        PopupCase{"the crop aspects", numbered(8), 240, 248, false, 0},
        PopupCase{"the rating and flag filters", numbered(9), 270, 278, false, 0},
        // Ten file types: 312 of 390 shown, max(24, 306 × 312 / 390).
        PopupCase{"thirteen file type entries", numbered(13), 390, 320, true, 244.8},
        PopupCase{"nothing to list", {}, 0, 8, false, 0},
        PopupCase{"only a hyphen inside a word is text", {"-", "a-b", "--"}, 69, 77, false, 0}),
    [](const testing::TestParamInfo<PopupCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

// Twelve options: the thumb's free travel moves the list from its top to its bottom, and no
// further.
TEST(DropdownPopupScroll, DraggingTheFullTravelReachesTheEnd) {
    const auto options = numbered(12);
    const ScrollBarGeometry bar{dropdown_popup_height(options) - 8, dropdown_content_height(options)};
    ASSERT_TRUE(bar.draggable());
    EXPECT_DOUBLE_EQ(bar.scroll_range(), 48);
    EXPECT_DOUBLE_EQ(*bar.dragged_offset(0, bar.handle_travel()), -48);
    EXPECT_DOUBLE_EQ(*bar.dragged_offset(0, bar.handle_travel() * 3), -48);
    EXPECT_DOUBLE_EQ(*bar.dragged_offset(-48, -1000), 0);
    EXPECT_DOUBLE_EQ(*bar.dragged_offset(0, bar.handle_travel() / 2), -24);
}

}  // namespace
}  // namespace vantrel::ui::widgets
