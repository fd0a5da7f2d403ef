// Where the grid caption's file name stands beside the stars and the pick or reject mark.
#include "app/ui/library/caption_layout.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel::ui::library {
namespace {

struct CaptionCase {
    const char* name;
    double line, group, name_width;
    CaptionNameBox box;
};

class CaptionName : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionName, StandsWhereItCanBeRead) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(caption_name_box(c.line, c.group, c.name_width), c.box);
}

// A 160 px line (the default grid size); five stars and a mark take 72 px with their gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionName,
    testing::Values(
        CaptionCase{"no marks: the whole line", 160, 0, 300, {0, 160}},
        CaptionCase{"a short name stays centred between equal margins", 160, 40, 50, {46, 68}},
        CaptionCase{"a name just as wide as the centred box", 160, 40, 68, {46, 68}},
        // At the default size the centred box is 16 px: IMG_5001.jpg read "I…".
        CaptionCase{"a name too wide for the centred box takes the room the marks leave", 160, 66, 70, {18, 70}},
        CaptionCase{"a name just as wide as that room", 160, 66, 88, {0, 88}},
        CaptionCase{"a longer name is cut inside that room", 160, 66, 169, {0, 88}},
        CaptionCase{"marks wider than the line leave no room", 50, 66, 40, {0, 0}},
        CaptionCase{"an unknown name width gets the room", 160, 66, std::numeric_limits<double>::quiet_NaN(), {0, 88}}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui::library
