/*
 * Checks the rules behind the modal prompts and the window's resize border. The prompts are
 * covered by the place of their card, which comes from the shared dialog rules, and by the texts
 * and the delete decision worked out from counts, names and codes. The resize part is tested from
 * both sides: which handle a point hits, and which rectangles the handles occupy. Both describe
 * the same 5 px band in an 800 x 600 window, so they have to change together.
 */
#include "app/ui/modal/modal_rules.hpp"

#include "app/ui/dialogs/dialog_rules.hpp"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace vantrel::ui::modal {
namespace {

// area_width to height are the inputs; x to content_width are the expected place.
struct CardCase {
    const char* name;
    double area_width;
    double area_height;
    double widest;
    double height;
    double x;
    double y;
    double width;
    double content_width;
};

class PlaceCard : public testing::TestWithParam<CardCase> {};

// The prompts, the file-changed dialog and the notice on the shared card, at their own widths.
TEST_P(PlaceCard, WidthAndCentre) {
    const CardCase& c = GetParam();
    const dialogs::CardPlace place = dialogs::place_card(c.area_width, c.area_height, c.widest, c.height);
    EXPECT_DOUBLE_EQ(place.x, c.x);
    EXPECT_DOUBLE_EQ(place.y, c.y);
    EXPECT_DOUBLE_EQ(place.width, c.width);
    EXPECT_DOUBLE_EQ(place.content_width, c.content_width);
}

// These cases also fix the two width constants: the prompt is 440 wide and the notice 420. At 488
// px the prompt still fits with 24 px on both sides; at 400 it narrows to 400 - 48 = 352. The
// names go to the test framework as they are, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceCard,
    testing::Values(CardCase{"PromptIn600", 600, 400, prompt_card_width, 200, 80, 100, 440, 392},
                    CardCase{"NoticeIn600", 600, 400, notice_card_width, 200, 90, 100, 420, 372},
                    CardCase{"PromptIn400", 400, 400, prompt_card_width, 200, 24, 100, 352, 304},
                    CardCase{"PromptAtItsWidest", 488, 300, prompt_card_width, 100, 24, 100, 440, 392},
                    CardCase{"CopyIn548", 548, 300, 500, 100, 24, 100, 500, 452},
                    CardCase{"NarrowPrompt", 300, 300, prompt_card_width, 100, 24, 100, 252, 204},
                    // Taller than the area: it overflows equally above and below.
                    CardCase{"TallerThanTheArea", 600, 100, prompt_card_width, 160, 80, -30, 440, 392}),
    [](const testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

// ticked is the state of the option to delete what was exported; label and deletes are what must
// follow from it and the count. in_hand comes last with a default, so cases without a photo in
// progress can leave it out.
struct StopCase {
    const char* name;
    int exported;
    const char* destination;
    bool ticked;
    const char* message;
    const char* label;
    bool deletes;
    const char* in_hand = "";
};

class StopExport : public testing::TestWithParam<StopCase> {};

TEST_P(StopExport, MessageLabelAndFlag) {
    const StopCase& c = GetParam();
    EXPECT_EQ(stop_export_message(c.exported, QString::fromUtf8(c.destination), QString::fromUtf8(c.in_hand)).toStdString(),
              c.message);
    // The label and the flag get the same two inputs and must agree: a button that offers to
    // delete has to go with a flag that does so, and the other way round.
    EXPECT_EQ(stop_export_label(c.exported, c.ticked).toStdString(), c.label);
    EXPECT_EQ(stop_export_deletes(c.exported, c.ticked), c.deletes);
}

// Deleting needs both the tick and a count above 0, so a ticked 0 or -1 still reads as a plain
// stop. Only exactly 1 takes the singular, which is why -1 says photos. An empty destination drops
// the "to" part, and a name in hand appends a sentence without changing the count: with 1 written
// and 1 in hand the label still says 1 photo.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopExport,
    testing::Values(
        StopCase{"NoneTickedNoDestination", 0, "", true, "Paused. 0 photos exported so far.", "Stop export", false},
        StopCase{"NoneWithDestination", 0, "Trip", false, "Paused. 0 photos exported so far to Trip.", "Stop export",
                 false},
        StopCase{"OneUnticked", 1, "Exports", false, "Paused. 1 photo exported so far to Exports.", "Stop export",
                 false},
        StopCase{"OneTicked", 1, "", true, "Paused. 1 photo exported so far.", "Stop and delete 1 photo", true},
        StopCase{"TwoTicked", 2, "", true, "Paused. 2 photos exported so far.", "Stop and delete 2 photos", true},
        StopCase{"TwelveTickedWithDestination", 12, "Trip", true, "Paused. 12 photos exported so far to Trip.",
                 "Stop and delete 12 photos", true},
        StopCase{"TwelveUnticked", 12, "Trip", false, "Paused. 12 photos exported so far to Trip.", "Stop export",
                 false},
        StopCase{"NegativeCountNeverDeletes", -1, "", true, "Paused. -1 photos exported so far.", "Stop export",
                 false},
        // The photo in hand is no part of the count: a stop leaves it out, and the question says so.
        StopCase{"OneWrittenOneInHand", 1, "Exports", true,
                 "Paused. 1 photo exported so far to Exports. IMG_1002.jpg is still being exported: stopping now "
                 "leaves it out.",
                 "Stop and delete 1 photo", true, "IMG_1002.jpg"},
        StopCase{"NoneWrittenFirstInHand", 0, "", false,
                 "Paused. 0 photos exported so far. A.jpg is still being exported: stopping now leaves it out.",
                 "Stop export", false, "A.jpg"}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(FileChanged, TitlesAndMessages) {
    // Code 1 is a changed file. Code 2 means it is gone, and an unknown code such as 7 gets that
    // title as well.
    EXPECT_EQ(file_changed_title(1).toStdString(), "File changed on disk");
    EXPECT_EQ(file_changed_title(2).toStdString(), "File no longer available");
    EXPECT_EQ(file_changed_title(7).toStdString(), "File no longer available");
    EXPECT_EQ(file_changed_message(1, "IMG_0042.CR3").toStdString(),
              "Another app changed IMG_0042.CR3. Reload it to work on the new version; your edits are kept.");
    EXPECT_EQ(file_changed_message(2, "IMG_0042.CR3").toStdString(),
              "IMG_0042.CR3 was moved, deleted or its drive removed. Your edits are kept and apply again when the "
              "photo is opened.");
    // Without a name the texts keep their spaces.
    EXPECT_EQ(file_changed_message(1, "").toStdString(),
              "Another app changed . Reload it to work on the new version; your edits are kept.");
    // rfind with position 0 can only match at the very start, so this tests that the text begins
    // with the space left by the missing name.
    EXPECT_EQ(file_changed_message(2, "").toStdString().rfind(" was moved, deleted", 0), 0u);
}

TEST(CrashReportConsent, TwoLines) {
    // The text must hold exactly one line break. The size is asserted before the lines are
    // indexed, so a missing second line ends the test there.
    const QStringList lines = crash_report_consent().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("When VANTReL crashes or runs into an error"));
    EXPECT_TRUE(lines[0].endsWith("reports are only used to fix problems."));
    EXPECT_EQ(lines[1].toStdString(), "You can change this in Settings \u203a About.");
}

// expected is empty where the point lies on no handle.
struct HitCase {
    const char* name;
    double x;
    double y;
    std::optional<ResizeEdge> expected;
};

class ResizeHit : public testing::TestWithParam<HitCase> {};

TEST_P(ResizeHit, HandleUnderThePoint) {
    const HitCase& c = GetParam();
    EXPECT_EQ(resize_edge_at(800, 600, c.x, c.y), c.expected);
}

// The band covers positions below 5 and from 795 across or 595 down. A point in two bands is a
// corner, in one an edge, in none the interior. So x = 4, y = 2 is the top left corner, x = 5, y =
// 2 the top edge, and 794.5 is still the top edge while 795 is the corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeHit,
    testing::Values(HitCase{"TopLeftCorner", 0, 0, ResizeEdge::top_left},
                    HitCase{"TopAtX4IsTheCorner", 4, 2, ResizeEdge::top_left},
                    HitCase{"TopAtX5IsTheEdge", 5, 2, ResizeEdge::top},
                    HitCase{"TopRightCorner", 795, 4, ResizeEdge::top_right},
                    HitCase{"TopJustBeforeTheRightCorner", 794.5, 0, ResizeEdge::top},
                    HitCase{"Right", 797, 300, ResizeEdge::right},
                    HitCase{"Left", 1, 300, ResizeEdge::left},
                    HitCase{"Bottom", 400, 599, ResizeEdge::bottom},
                    HitCase{"BottomRight", 799, 599, ResizeEdge::bottom_right},
                    HitCase{"BottomLeft", 2, 596, ResizeEdge::bottom_left},
                    HitCase{"LeftAtY5IsTheEdge", 0, 5, ResizeEdge::left},
                    HitCase{"Interior", 5, 5, std::nullopt},
                    HitCase{"Centre", 400, 300, std::nullopt}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST(ResizeHandles, EdgeCodesAndBands) {
    const auto handles = resize_handles(800, 600);
    // The array order must match the numeric values of the edges. The loop reads one code for each
    // handle, so another handle needs another entry here.
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(static_cast<int>(handles[i].edge), codes[i]);
    // The edges leave out the corners: 800 - 2 * 5 = 790 wide and 600 - 2 * 5 = 590 high. Handle 6
    // starts 5 px before the right and bottom ends.
    EXPECT_DOUBLE_EQ(handles[0].width, 790);
    EXPECT_DOUBLE_EQ(handles[2].height, 590);
    EXPECT_DOUBLE_EQ(handles[6].x, 795);
    EXPECT_DOUBLE_EQ(handles[6].y, 595);
}

}  // namespace
}  // namespace vantrel::ui::modal
