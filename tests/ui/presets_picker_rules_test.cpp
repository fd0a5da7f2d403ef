// The presets picker's numbers: the pop-up's size and scroll bar for list lengths around the
// cap, the top row and the group heading kept over a scrolled list, the picker row's cells with
// and without a badge, and the footer's buttons.
#include "app/ui/presets/picker_geometry.hpp"
#include "app/ui/presets/picker_rules.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vantrel::ui::presets {
namespace {

// One list length and the pop-up it must give. All lengths are px: a row is 30, the list stops
// growing at 352, and the footer and padding add 46 to it.
struct PopupCase {
    const char* name;
    int rows;
    double height, list_height, overflow;
    bool bar;
};

class PopupSize : public testing::TestWithParam<PopupCase> {};

TEST_P(PopupSize, HeightListAndOverflow) {
    const PopupCase& c = GetParam();
    const PopupGeometry g{c.rows};
    EXPECT_DOUBLE_EQ(g.height(), c.height);
    EXPECT_DOUBLE_EQ(g.list_height(), c.list_height);
    // The clamp accepts an overflow at or below zero for a list that fits, where the table asks
    // only for 0.
    EXPECT_DOUBLE_EQ(std::max(g.content_overflow(), 0.0), c.overflow);
    EXPECT_EQ(g.scroll_bar().shown(), c.bar);
}

// Eleven and twelve rows sit on either side of the cap: 11 × 30 = 330 still fits, while 12 × 30 =
// 360 runs 8 px over 352 and brings the bar. Fifty rows give 1500 − 352 = 1148.
INSTANTIATE_TEST_SUITE_P(
    Rows, PopupSize,
    testing::Values(PopupCase{"empty list is the footer and the card's padding", 0, 46, 0, 0, false},
                    PopupCase{"one row", 1, 76, 30, 0, false},
                    PopupCase{"eleven rows fit exactly", 11, 376, 330, 0, false},
                    PopupCase{"twelve rows hit the cap", 12, 398, 352, 8, true},
                    PopupCase{"fifty rows", 50, 398, 352, 1148, true}),
    [](const testing::TestParamInfo<PopupCase>& info) { return test_support::case_name(info.index, info.param.name); });

TEST(PresetsPopup, ThumbNeverShorterThan24AndAFullDragReachesTheEnd) {
    const PopupGeometry g{5000};
    const auto bar = g.scroll_bar();
    // 5000 rows are 150000 px high, so a thumb in proportion would be 346 × 352 / 150000, about
    // 0.8 px; the minimum of 24 takes over.
    EXPECT_DOUBLE_EQ(bar.handle_length(), 24);
    EXPECT_DOUBLE_EQ(bar.handle_travel(), 352 - 6 - 24);
    // Offsets run from 0 at the top to minus the overflow at the end, here −149648. Dragging and
    // placing the thumb must agree at that end although the minimum length breaks the plain ratio,
    // or the last rows would be out of a drag's reach.
    EXPECT_DOUBLE_EQ(*bar.dragged_offset(0, bar.handle_travel()), -g.content_overflow());
    EXPECT_DOUBLE_EQ(bar.handle_offset(-g.content_overflow()), bar.handle_travel());
    // Twelve rows: (346 × 352 / 360) px.
    EXPECT_NEAR(PopupGeometry{12}.scroll_bar().handle_length(), 346.0 * 352 / 360, 1e-9);
}

TEST(PresetsPopup, TopRowFollowsTheOffsetWithinTheList) {
    const PopupGeometry g{10};
    struct Case {
        double offset;
        int row;
    };
    // The row is the scrolled distance divided by 30, rounded down and held within the list: −95
    // gives 3, and −10000 would give 333 but stops at 9. A positive offset and NaN both give row
    // 0.
    for (const Case c : {Case{0, 0}, Case{-29.9, 0}, Case{-30, 1}, Case{-95, 3}, Case{-10000, 9}, Case{40, 0},
                         Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(g.top_row(c.offset), c.row) << c.offset;
    // An empty list also answers 0, so the result is a valid index only when there are rows.
    EXPECT_EQ(PopupGeometry{0}.top_row(-100), 0);
}

TEST(PresetsPopup, StickyHeadingNamesTheTopRowsGroupOnceScrolledPastHalfAPixel) {
    // "None" (no group), a heading at 1 with two presets, a heading at 4 with three.
    const std::vector<int> groups{-1, 1, 1, 1, 4, 4, 4, 4};
    struct Case {
        double offset;
        int heading;
        bool shown;
    };
    // Each entry of groups is the index of its heading's row. At −119.9 the top row is 3, still
    // under heading 1; at −120 it is row 4, a heading itself. At −0.6 the scroll is far enough,
    // but row 0 has no group, so nothing is shown.
    for (const Case c : {Case{0, -1, false}, Case{-0.6, -1, false}, Case{-30, 1, true}, Case{-119.9, 1, true},
                         Case{-120, 4, true}, Case{-500, 4, true}})
        EXPECT_EQ(std::pair(heading_index(groups, c.offset), sticky_heading_shown(heading_index(groups, c.offset), c.offset)),
                  std::pair(c.heading, c.shown))
            << c.offset;
    // Here the first row is a heading, so the distance alone decides: exactly half a pixel is not
    // enough.
    const std::vector<int> grouped{0, 0, 0};
    EXPECT_FALSE(sticky_heading_shown(heading_index(grouped, -0.5), -0.5));
    EXPECT_TRUE(sticky_heading_shown(heading_index(grouped, -0.6), -0.6));
    EXPECT_EQ(heading_index({}, -50), -1);
}

TEST(PresetsPopup, RulesReadTheRowsAndLeaveAHeadingPastTheEndUnnamed) {
    const PresetsPickerRules rules;
    const auto row = [](const char* name, int group) { return QVariantMap{{"name", name}, {"group", group}}; };
    const QVariantList rows{row("None", -1), row("USER", 1), row("Warm", 1), row("Cold", 1)};
    // Offset −31 puts row 1 on top. Its group, 1, then serves as an index into the same rows, and
    // the name found there becomes the heading's text.
    QVariantMap p = rules.popup(rows, -31);
    EXPECT_EQ(p["heading_index"].toInt(), 1);
    EXPECT_EQ(p["heading_text"].toString(), "USER");
    EXPECT_TRUE(p["sticky"].toBool());
    EXPECT_DOUBLE_EQ(p["height"].toDouble(), 4 * 30 + 8 + 38);
    // The model shrank under a row that still names its old heading.
    p = rules.popup(QVariantList{row("None", -1), row("Gone", 7)}, -31);
    // The index is passed on as the row states it; only the text lookup is held to the two rows
    // present.
    EXPECT_EQ(p["heading_index"].toInt(), 7);
    EXPECT_EQ(p["heading_text"].toString(), "");
    // A row without the field counts as in the first row's group.
    p = rules.popup(QVariantList{QVariantMap{{"name", "Only"}}}, 0);
    EXPECT_EQ(p["heading_index"].toInt(), 0);
    // No rows at all gives −1, unlike the 0 of a row that lacks the field.
    EXPECT_EQ(rules.popup({}, 0)["heading_index"].toInt(), -1);
}

TEST(PresetsPicker, ChosenRowNameAndBadge) {
    const PresetsPickerRules rules;
    const QVariantList rows{QVariantMap{{"name", "None"}, {"badge", ""}},
                            QVariantMap{{"name", "Classic"}, {"badge", "CAMERA"}},
                            QVariantMap{{"name", "Warm"}, {"badge", ""}}};
    struct Case {
        int selected;
        const char* name;
        bool has, badge;
    };
    // Indices −1 and 3 lie just outside the three rows. They fall back to "None", which is also
    // row 0's name, so only has_selection tells a missing choice from the first row being chosen.
    for (const Case c : {Case{-1, "None", false, false}, Case{3, "None", false, false}, Case{0, "None", true, false},
                         Case{1, "Classic", true, true}, Case{2, "Warm", true, false}}) {
        const QVariantMap chosen = rules.chosen(rows, c.selected);
        EXPECT_EQ(chosen["name"].toString(), c.name) << c.selected;
        EXPECT_EQ(chosen["has_selection"].toBool(), c.has) << c.selected;
        EXPECT_EQ(chosen["show_badge"].toBool(), c.badge) << c.selected;
    }
    EXPECT_EQ(rules.chosen({}, 0)["name"].toString(), "None");
}

TEST(PresetsPicker, RowCellsWithAndWithoutABadge) {
    // 276 px: star at 8, name from 29, chevron at 276 − 8 − 14.
    PickerRow r = picker_row(276, 40, 0);
    EXPECT_EQ(r.cells, 3);
    EXPECT_DOUBLE_EQ(r.star.position, 8);
    EXPECT_DOUBLE_EQ(r.name.position, 29);
    EXPECT_DOUBLE_EQ(r.chevron.position, 254);
    // The name takes all the room between star and chevron, 219 px, not just its text's 40; the 6
    // is the gap between cells.
    EXPECT_DOUBLE_EQ(r.name.size, 254 - 6 - 29);
    // The minimum counts nothing for the name: 57 px, against 97 preferred.
    EXPECT_DOUBLE_EQ(r.hints.min, 15 + 14 + 2 * 6 + 16);
    EXPECT_DOUBLE_EQ(r.hints.preferred, 15 + 40 + 14 + 2 * 6 + 16);

    r = picker_row(276, 40, 50);
    EXPECT_EQ(r.cells, 4);
    EXPECT_DOUBLE_EQ(r.badge.position, 254 - 6 - 50);
    EXPECT_DOUBLE_EQ(r.badge.size, 50);
    // The badge costs the name its own 50 px and one more gap, so 219 becomes 163.
    EXPECT_DOUBLE_EQ(r.name.size, 198 - 6 - 29);
    EXPECT_DOUBLE_EQ(r.chevron.position, 254);

    // A very long name gives way; the fixed cells keep their sizes and places.
    r = picker_row(276, 2000, 50);
    EXPECT_DOUBLE_EQ(r.name.size, 163);
    EXPECT_DOUBLE_EQ(r.badge.size, 50);
    EXPECT_DOUBLE_EQ(r.chevron.position, 254);
    EXPECT_DOUBLE_EQ(r.star.size, 15);
}

TEST(PresetsPopup, FooterKeepsTheFolderButtonAtTheRightEdge) {
    // "Save…" 30 px and "Import…" 40 px wide: buttons of 75 and 85 px.
    Footer f = footer(276, 30, 40, true, true);
    EXPECT_EQ(f.save, (widgets::Placement{4, 75}));
    EXPECT_EQ(f.import, (widgets::Placement{81, 85}));
    EXPECT_EQ(f.folder, (widgets::Placement{242, 30}));
    // Cells start at 4 with 2 px between them: 81 + 85 + 2 = 168 is the spacer's start. Its 72 px
    // push the folder button to end at 272, 4 px from the edge.
    EXPECT_DOUBLE_EQ(f.spacer.size, 242 - 2 - 168);

    f = footer(276, 30, 40, false, true);
    // A hidden button gives up its gap along with its width, so the spacer starts at 81, where the
    // button stood.
    EXPECT_DOUBLE_EQ(f.import.size, 0);
    EXPECT_EQ(f.folder, (widgets::Placement{242, 30}));
    EXPECT_DOUBLE_EQ(f.spacer.position, 81);

    // Without the folder button the spacer ends the row.
    f = footer(276, 30, 40, true, false);
    EXPECT_DOUBLE_EQ(f.spacer.position + f.spacer.size, 272);
    EXPECT_DOUBLE_EQ(f.folder.size, 0);

    // A button is its label plus 45 px: 33 before the text and 12 after it, so 33 + 30 + 12 = 75.
    const FooterButton b = footer_button(75, 30);
    EXPECT_DOUBLE_EQ(b.icon.position, 10);
    EXPECT_DOUBLE_EQ(b.label.position, 33);
    EXPECT_DOUBLE_EQ(b.label.size, 30);
    EXPECT_DOUBLE_EQ(footer_button_hints(30).min, 75);
    EXPECT_TRUE(std::isinf(footer_button_hints(30).max));
}

}  // namespace
}  // namespace vantrel::ui::presets
