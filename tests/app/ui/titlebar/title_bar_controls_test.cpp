/*
 * Checks the rules behind the title bar's star, flag, history, update and export controls without
 * building a widget. Plain numbers, flags and strings go into a rule, and the value or struct that
 * comes back is compared. The star and flag rules run mainly from parameter tables, where one row
 * feeds several rules, so what is shown and what is sent are checked against the same state. The
 * other tests call their rule directly, and nothing is carried from one test to the next.
 */
#include "app/ui/titlebar/title_bar_rules.hpp"

#include <gtest/gtest.h>

#include <array>

namespace vantrel::ui::titlebar {
namespace {

// filled follows from rating, hovered and enabled, while sent depends on rating and clicked_star
// alone. That is why the disabled row still expects a click on star 5 to send 5.
struct StarCase {
    // Becomes part of the GoogleTest name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    int rating;
    // Counts from 1, with 0 for no star hovered, as hovered_star returns it.
    int hovered;
    bool enabled;
    // Not limited to 0..5: ratings 7 and -1 are expected back unchanged.
    int filled;        // stars drawn filled
    int clicked_star;  // star clicked ...
    int sent;          // ... and what it sends
};

class RatingStrip : public testing::TestWithParam<StarCase> {};

TEST_P(RatingStrip, PreviewsAndSends) {
    const StarCase& c = GetParam();
    // The arguments run hovered, enabled, rating, unlike the field order of StarCase. Ints and
    // bools convert silently, so a swapped pair would still compile.
    EXPECT_EQ(shown_rating(c.hovered, c.enabled, c.rating), c.filled);
    EXPECT_EQ(star_click(c.rating, c.clicked_star), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatingStrip,
    testing::Values(StarCase{"HoverFiveOverThreeLightsFive", 3, 5, true, 5, 5, 5},
                    StarCase{"HoverOneOverThreeLightsOne", 3, 1, true, 1, 1, 1},
                    StarCase{"ClickOnTheStoredRatingClearsIt", 3, 0, true, 3, 3, 0},
                    StarCase{"ClickFourSendsFour", 3, 0, true, 3, 4, 4},
                    StarCase{"DisabledShowsNoPreview", 2, 5, false, 2, 5, 5},
                    StarCase{"RatingSevenFillsAllAndOffersNoClear", 7, 0, true, 7, 5, 5},
                    StarCase{"NegativeRatingFillsNone", -1, 0, true, -1, 1, 1}),
    [](const testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

// The result is a 1-based position: with the second and third entries set it is 2, and 0 is left
// to mean none.
TEST(RatingStrip, FirstHoveredStarWinsAndFlagsTakeNoPart) {
    EXPECT_EQ(hovered_star(std::array{false, false, false, false, false}), 0);
    EXPECT_EQ(hovered_star(std::array{false, true, true, false, false}), 2);
    EXPECT_EQ(hovered_star(std::array{false, false, false, false, true}), 5);
}

// The clear offer needs the star to equal the stored rating. A rating of 7 matches none of the
// five stars, so the loop expects no offer on any of them.
TEST(RatingStrip, StarTooltipsNameTheRatingOrOfferToClearIt) {
    EXPECT_EQ(star_tooltip(3, 1), "Rate 1 star");
    EXPECT_EQ(star_tooltip(0, 5), "Rate 5 stars");
    EXPECT_EQ(star_tooltip(3, 3), "Clear the rating");
    for (int k = 1; k <= 5; ++k) EXPECT_NE(star_tooltip(7, k), "Clear the rating");
}

struct FlagCase {
    const char* name;
    // 1 is picked, 2 is rejected and 0 is no flag; 5 stands for a value neither button knows.
    int flag;
    int button;
    bool hovered;
    bool enabled;
    int sent;
    const char* colour;
    const char* tooltip;
    const char* shortcut;
};

class FlagButtons : public testing::TestWithParam<FlagCase> {};

TEST_P(FlagButtons, ShowAndSend) {
    const FlagCase& c = GetParam();
    const char* label = c.button == 1 ? "Pick" : "Reject";
    const char* keys = c.button == 1 ? "P" : "X";
    // Clicking the button that matches the flag sends 0, and any other click sends the button's
    // own number. The rule isn't given enabled, so the disabled row still expects 1.
    EXPECT_EQ(flag_click(c.flag, c.button), c.sent);
    EXPECT_EQ(flag_colour(c.flag, c.button, c.hovered, c.enabled), c.colour);
    EXPECT_EQ(flag_tooltip(c.flag, c.button, label), c.tooltip);
    EXPECT_EQ(flag_shortcut(c.flag, c.button, keys), c.shortcut);
}

// An active flag's colour wins over hover: the rejected row is hovered and enabled yet stays red.
// The hover grey needs an inactive button that is also enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagButtons,
    testing::Values(FlagCase{"PickedPickRemovesTheFlag", 1, 1, false, true, 0, "#8be08b", "Remove the flag", ""},
                    FlagCase{"PickedRejectReplacesIt", 1, 2, false, true, 2, "#858277", "Reject", "X"},
                    FlagCase{"HoveredRejectTakesTheHoverGrey", 0, 2, true, true, 2, "#b6b3a8", "Reject", "X"},
                    FlagCase{"DisabledTakesNoHoverTint", 0, 1, true, false, 1, "#858277", "Pick", "P"},
                    FlagCase{"RejectedShowsRed", 2, 2, true, true, 0, "#ff8a8a", "Remove the flag", ""},
                    FlagCase{"UnknownFlagRestsBoth", 5, 1, false, true, 1, "#858277", "Pick", "P"}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// Undo and redo each need actions, ready and their own can_ flag, while history follows actions
// alone. So the second row, with ready false, loses both steps but keeps the history button.
TEST(HistoryButtons, EnabledMatrix) {
    // {actions, can_undo, can_redo, ready} → {undo, redo, history}
    struct Row {
        bool actions, can_undo, can_redo, ready, undo, redo, history;
    };
    for (const Row r : {Row{true, true, true, true, true, true, true},
                        Row{true, true, true, false, false, false, true},
                        Row{true, false, true, true, false, true, true},
                        Row{true, true, false, true, true, false, true},
                        Row{false, true, true, true, false, false, false},
                        Row{false, false, false, false, false, false, false}}) {
        const HistoryEnabled e = history_enabled(r.actions, r.can_undo, r.can_redo, r.ready);
        EXPECT_EQ(e.undo, r.undo);
        EXPECT_EQ(e.redo, r.redo);
        EXPECT_EQ(e.history, r.history);
    }
}

TEST(HistoryButtons, OpeningThePanelRefreshesClosingDoesNot) {
    EXPECT_EQ(toggle_history(false).panel_open, true);
    EXPECT_EQ(toggle_history(false).refresh, true);
    EXPECT_EQ(toggle_history(true).panel_open, false);
    EXPECT_EQ(toggle_history(true).refresh, false);
}

TEST(UpdateButton, TooltipNamesTheVersionEvenWhenEmpty) {
    EXPECT_EQ(update_message("1.2.0"), "Version 1.2.0 is ready to install");
    EXPECT_EQ(update_message(""), "Version  is ready to install");
}

// The label width of 40 counts only in the wide form: 10 + 16 + 7 + 40 + 12 = 85. Narrow ignores
// it and asks for 7 + 16 + 7 = 30.
TEST(UpdateButton, NarrowShowsTheArrowAlone) {
    const UpdateLayout narrow = update_layout(true, 40);
    EXPECT_EQ(narrow.padding_start, 7);
    EXPECT_EQ(narrow.padding_end, 7);
    EXPECT_EQ(narrow.hints.preferred, 30);
    const UpdateLayout wide = update_layout(false, 40);
    EXPECT_EQ(wide.padding_start, 10);
    EXPECT_EQ(wide.padding_end, 12);
    EXPECT_EQ(wide.hints.preferred, 10 + 16 + 7 + 40 + 12);
}

// A non-empty file name is what makes the look busy; it also replaces the given tooltip and
// empties the shortcut.
TEST(ExportButton, BusyWhileAFileIsWritten) {
    const ExportLook idle = export_look("", "Export the photo", "Ctrl+E", false, -1, true);
    EXPECT_FALSE(idle.busy);
    EXPECT_EQ(idle.text, "Export");
    EXPECT_EQ(idle.tooltip, "Export the photo");
    EXPECT_EQ(idle.shortcut, "Ctrl+E");
    const ExportLook busy = export_look("IMG_1.jpg", "Export the photo", "Ctrl+E", false, -1, true);
    EXPECT_TRUE(busy.busy);
    EXPECT_EQ(busy.text, "Exporting…");
    EXPECT_EQ(busy.tooltip, "Exporting IMG_1.jpg");
    EXPECT_EQ(busy.shortcut, "");
}

// With the fourth argument true, the selection index decides and the actions flag is ignored.
// Index 0 is a valid selection and -1 is none, so the check can't be a plain test for non-zero.
TEST(ExportButton, EnabledBySelectionInTheLibraryElseByTheActions) {
    EXPECT_TRUE(export_look("", "", "", true, 0, false).enabled);
    EXPECT_FALSE(export_look("", "", "", true, -1, true).enabled);
    EXPECT_TRUE(export_look("", "", "", false, -1, true).enabled);
    EXPECT_FALSE(export_look("", "", "", false, 3, false).enabled);
}

}  // namespace
}  // namespace vantrel::ui::titlebar
