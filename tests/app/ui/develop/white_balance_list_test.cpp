/*
 * Pins down the pixel heights of the white balance list and its popup, and the text shown for the
 * selected entry. The popup's height follows from the list's, so the same rows are put through
 * both.
 */
#include "app/ui/develop/white_balance_list.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

const std::vector<std::string> three{"As shot", "Auto", "Custom"};
const std::vector<std::string> ten{"As shot", "Auto",   "Custom",     "-",        "Daylight",
                                   "Cloudy",  "Shade",  "Tungsten",   "Fluorescent", "Flash"};

// An entry counts 30 px and a separator 9, so ten gives 9 * 30 + 9 = 279; the popup adds 8, which
// is all that is left without rows.
TEST(WhiteBalanceList, PopupHoldsTheRowsPlusItsInset) {
    EXPECT_EQ(white_balance_list_height(three), 90);
    EXPECT_EQ(white_balance_popup_height(three), 98);
    EXPECT_EQ(white_balance_list_height(ten), 279);
    EXPECT_EQ(white_balance_popup_height(ten), 287);
    EXPECT_EQ(white_balance_popup_height({}), 8);
}

TEST(WhiteBalanceList, LongListsStopAt320AndScroll) {
    std::vector<std::string> many(12, "Preset");
    // Only the popup is capped: 360 + 8 = 368 is cut to 320.
    EXPECT_EQ(white_balance_list_height(many), 360);
    EXPECT_EQ(white_balance_popup_height(many), 320);
}

TEST(WhiteBalanceList, OnlyAPlainDashIsASeparator) {
    EXPECT_EQ(white_balance_list_height({"-", " -", "--"}), 9 + 30 + 30);
}

TEST(WhiteBalanceList, FaceShowsTheEntryOrNothing) {
    EXPECT_EQ(white_balance_face_text(three, 2), "Custom");
    EXPECT_EQ(white_balance_face_text(three, -1), "");
    EXPECT_EQ(white_balance_face_text(three, 3), "");
    EXPECT_EQ(white_balance_face_text({}, 0), "");
}

}  // namespace
}  // namespace vantrel::ui::develop
