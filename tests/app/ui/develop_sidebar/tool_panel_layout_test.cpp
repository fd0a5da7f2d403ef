#include "app/ui/develop_sidebar/tool_panel_layout.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::ui::develop_sidebar {
namespace {

using widgets::Hints;
using widgets::Placement;
using widgets::unbounded;

// Texts and buttons about the size the window gives them: a 52 px slider, "Cancel" 70 px wide
// (60 at least), "Done" 60 (50 at least).
CropPanelMeasures crop_measures() {
    CropPanelMeasures m;
    m.title_width = 34;
    m.size_label_width = 90;
    m.header_text_height = 14;
    m.aspect_label_width = 40;
    m.aspect_label_height = 15;
    m.aspect_text_width = 48;
    m.slider_width = {0, 200, unbounded, 0};
    m.slider_height = 52;
    m.reset_label_width = 30;
    m.cancel_width = {60, 70, unbounded, 1};
    m.done_width = {50, 60, unbounded, 1};
    return m;
}

struct CropCase {
    std::string name;
    double panel_width;
    double size_label_width;
    std::vector<Placement> group, rotation, header;
};

class CropPanelRows : public testing::TestWithParam<CropCase> {};

TEST_P(CropPanelRows, ButtonsKeepTheirThirtyPixelsAndTheRestStretches) {
    const CropCase& c = GetParam();
    CropPanelMeasures m = crop_measures();
    m.size_label_width = c.size_label_width;
    const CropPanelLayout out = crop_panel(m, c.panel_width, 259);
    EXPECT_DOUBLE_EQ(out.content_width, c.panel_width - 8);
    for (std::size_t i = 0; i < c.group.size(); ++i) EXPECT_EQ(out.group[i], c.group[i]) << "group " << i;
    for (std::size_t i = 0; i < c.rotation.size(); ++i) EXPECT_EQ(out.rotation[i], c.rotation[i]) << "rotation " << i;
    for (std::size_t i = 0; i < c.header.size(); ++i) EXPECT_EQ(out.header[i], c.header[i]) << "header " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CropPanelRows,
    testing::Values(
        // W 300: rows 268 wide. Lock and orientation 30, the aspect box the rest; the rotate
        // buttons 30, Reset 22 + its label, the spacer the rest; the header spacer pushes the
        // size label to the right end.
        CropCase{"usual width",
                 276,
                 90,
                 {{0, 30}, {36, 196}, {238, 30}},
                 {{0, 30}, {34, 30}, {68, 144}, {216, 52}},
                 {{0, 14}, {22, 34}, {64, 106}, {178, 90}}},
        // A size label longer than the room: the spacer gets nothing, the texts keep their widths.
        CropCase{"long size label", 276, 200, {}, {}, {{0, 14}, {22, 34}, {64, 0}, {72, 200}}},
        // W 150: rows 118 wide. The aspect box gives way first; Reset shrinks towards 30 px while
        // the turn buttons keep theirs.
        CropCase{"narrow", 126, 40, {{0, 30}, {36, 46}, {88, 30}}, {{0, 30}, {34, 30}, {68, 0}, {72, 46}}, {}}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(CropPanelLayout, RowsContentsAndReport) {
    const CropPanelLayout out = crop_panel(crop_measures(), 276, 259);
    // Down: 4 px padding, 18 px apart; the aspect row stacks its label, 6 px, the 30 px group.
    const Placement rows[] = {{4, 14}, {36, 51}, {105, 52}, {175, 30}, {223, 32}};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(out.rows[i], rows[i]) << i;
    EXPECT_EQ(out.aspect[0], (Placement{0, 15}));
    EXPECT_EQ(out.aspect[1], (Placement{21, 30}));
    // Inside the 196 px box: the text from 10 px, the chevron 8 px from the right edge.
    EXPECT_EQ(out.box[0], (Placement{10, 158}));
    EXPECT_EQ(out.box[1], (Placement{174, 14}));
    // Icons 7 px into their 30 px buttons; "Reset" 10 px into its button.
    for (const auto& icon : out.icons) EXPECT_EQ(icon, (Placement{7, 16}));
    EXPECT_EQ(out.reset_label, (Placement{10, 30}));
    // Cancel and Done share the spare width equally beyond their own.
    EXPECT_EQ(out.finish[0], (Placement{0, 135}));
    EXPECT_EQ(out.finish[1], (Placement{143, 125}));
    // Height: the rows plus 80 (four gaps of 18, 4 px top and bottom).
    EXPECT_EQ(out.reported_height, (Hints{259, 259, 259, 0}));
    // Width: the widest row's needs (the header's 162 at least, the aspect group's 158 preferred
    // over the slider's 200) plus 8.
    EXPECT_DOUBLE_EQ(out.reported_width.min, 170);
    EXPECT_DOUBLE_EQ(out.reported_width.preferred, 208);
}

TEST(CropPanelLayout, ATallerDoneButtonMakesTheFinishRowTaller) {
    CropPanelMeasures m = crop_measures();
    m.done_height = 36;
    const CropPanelLayout out = crop_panel(m, 276, 263);
    EXPECT_EQ(out.rows[4], (Placement{223, 36}));
    EXPECT_DOUBLE_EQ(out.reported_height.preferred, 263);
}

SpotPanelMeasures spot_measures(int spots) {
    SpotPanelMeasures m;
    m.title_width = 90;
    m.header_text_height = 14;
    m.spot_count = spots;
    m.count_width = 40;
    m.hint_height = 30;
    m.choice_width = {80, 120, unbounded, 0};
    m.slider_width = {0, 200, unbounded, 0};
    m.slider_height = 52;
    m.list_height = spots * 34 - 2;
    m.remove_width = {70, 80, unbounded, 1};
    m.done_width = {50, 60, unbounded, 1};
    return m;
}

struct SpotCase {
    std::string name;
    int spots;
    // y and height of the header, hint, choice, three sliders, list and buttons; a missing child
    // has height 0.
    std::vector<Placement> rows;
    double height;
};

class SpotPanelRows : public testing::TestWithParam<SpotCase> {};

TEST_P(SpotPanelRows, TheHintOrTheCountAndListAre14PxApart) {
    const SpotCase& c = GetParam();
    const SpotPanelLayout out = spot_panel(spot_measures(c.spots), 276, c.height);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(out.present[i], c.rows[i].size > 0) << i;
        if (out.present[i]) {
            EXPECT_EQ(out.rows[i], c.rows[i]) << i;
        }
    }
    EXPECT_DOUBLE_EQ(out.reported_height.preferred, c.height);
    EXPECT_EQ(out.header[3].size, c.spots > 0 ? 40 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpotPanelRows,
    testing::Values(
        SpotCase{"no spots shows the hint",
                 0,
                 {{4, 14}, {32, 30}, {76, 28}, {118, 52}, {184, 52}, {250, 52}, {0, 0}, {316, 32}},
                 352},
        SpotCase{"three spots list 100 px",
                 3,
                 {{4, 14}, {0, 0}, {32, 28}, {74, 52}, {140, 52}, {206, 52}, {272, 100}, {386, 32}},
                 422},
        // Twenty rows would be 678 px: the list stops at 204 and the buttons stay 14 px below.
        SpotCase{"many spots cap the list",
                 20,
                 {{4, 14}, {0, 0}, {32, 28}, {74, 52}, {140, 52}, {206, 52}, {272, 204}, {490, 32}},
                 526}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(SpotPanelLayout, HeaderCountFlushRightAndButtonsShareTheRow) {
    const SpotPanelLayout out = spot_panel(spot_measures(2), 276, 400);
    EXPECT_EQ(out.header[1], (Placement{22, 90}));
    EXPECT_EQ(out.header[3], (Placement{228, 40}));
    EXPECT_EQ(out.buttons[0], (Placement{0, 140}));
    EXPECT_EQ(out.buttons[1], (Placement{148, 120}));
    EXPECT_DOUBLE_EQ(out.reported_width.preferred, 208);
}

TEST(AspectText, RowOfTheChoiceElseEmpty) {
    const std::vector<std::string> labels{"Original", "1 : 1", "5 : 4", "7 : 5", "3 : 2", "4 : 3", "16 : 9", "16 : 10"};
    EXPECT_EQ(aspect_text(labels, -1), "");
    EXPECT_EQ(aspect_text(labels, 0), "Original");
    EXPECT_EQ(aspect_text(labels, 7), "16 : 10");
    EXPECT_EQ(aspect_text(labels, 8), "");
    EXPECT_EQ(aspect_text({}, 0), "");
}

}  // namespace
}  // namespace vantrel::ui::develop_sidebar
