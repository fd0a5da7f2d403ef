#include "app/ui/chrome/card_layout.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::chrome {
namespace {

TEST(ExportCard, BottomMargin) {
    EXPECT_FLOAT_EQ(export_card_bottom_margin(false, false), 16);
    EXPECT_FLOAT_EQ(export_card_bottom_margin(false, true), 42);
    EXPECT_FLOAT_EQ(export_card_bottom_margin(true, false), 24);
    EXPECT_FLOAT_EQ(export_card_bottom_margin(true, true), 24) << "the system frame wins over the status bar";
}

TEST(ExportCard, HeightFollowsTheTallerOfTextAndButton) {
    // Two short lines (15 + 2 + 14) are lower than the 32 px button: 32 + 8 + 4 + 24.
    ExportCardPlace place = export_card_place(812, 31, false, false);
    EXPECT_FLOAT_EQ(place.height, 68);
    EXPECT_FLOAT_EQ(place.y, 812 - 68 - 16);
    place = export_card_place(812, 40, false, true);
    EXPECT_FLOAT_EQ(place.height, 76);
    EXPECT_FLOAT_EQ(place.y, 812 - 76 - 42);
}

// The part of the column under the card's top is what a part standing over it keeps free: the
// sidebar, whose bottom is the content area's, from y 48 + 812 in a column of 886 with the
// status bar (the card 76 high, 42 over the column's foot).
TEST(ExportCard, RoomKeptFreeUnderIt) {
    const ExportCardPlace card = export_card_place(886, 40, false, true);
    EXPECT_FLOAT_EQ(export_card_room(48 + 812, card.y), 48 + 812 - (886 - 76 - 42));
    EXPECT_FLOAT_EQ(export_card_room(card.y + card.height, card.y), card.height);
    EXPECT_FLOAT_EQ(export_card_room(card.y, card.y), 0) << "a part ending at the card's top";
    EXPECT_FLOAT_EQ(export_card_room(300, card.y), 0) << "a part above the card";
}

TEST(NoticeCard, OneLineIsCentred) {
    // Backdrop 600: room 568; card 16 + 20 + 10 + 15 + 16 = 77.
    const NoticeCardPlace place = notice_card_place(600, 15, true);
    EXPECT_FLOAT_EQ(place.height, 77);
    EXPECT_FLOAT_EQ(place.y, 16 + (568 - 77) / 2.0f);
    const NoticeCardPlace plain = notice_card_place(600, 15, false);
    EXPECT_FLOAT_EQ(plain.height, 47) << "no spinner: no spinner row and no spacing";
}

TEST(NoticeCard, ATallTextKeepsItsWholeHeightAndStaysAtTheTop) {
    // The wrapped text is never cut: its height wins over the backdrop's margins.
    const NoticeCardPlace place = notice_card_place(300, 900, true);
    EXPECT_FLOAT_EQ(place.height, 16 + 20 + 10 + 900 + 16);
    EXPECT_FLOAT_EQ(place.y, 16);
    // Exactly as tall as the room: no margin left to centre in.
    const NoticeCardPlace exact = notice_card_place(77 + 32, 15, true);
    EXPECT_FLOAT_EQ(exact.height, 77);
    EXPECT_FLOAT_EQ(exact.y, 16);
    // A backdrop lower than its insets: the card keeps its content, 16 from the top.
    const NoticeCardPlace tiny = notice_card_place(20, 15, true);
    EXPECT_FLOAT_EQ(tiny.height, 77);
    EXPECT_FLOAT_EQ(tiny.y, 16);
}

}  // namespace
}  // namespace vantrel::ui::chrome
