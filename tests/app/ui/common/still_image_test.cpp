#include "app/ui/common/still_image.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui {
namespace {

struct PlaceCase {
    std::string name;
    QSizeF item;
    QSize picture;
    bool cover;
    QRectF target;
    QRectF source;
    bool stretch = false;
};


class StillImagePlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(StillImagePlace, LandsWhereExpected) {
    const auto& c = GetParam();
    const auto at = StillImage::place(c.item, c.picture, c.cover, c.stretch);
    EXPECT_EQ(at.target, c.target);
    EXPECT_EQ(at.source, c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StillImagePlace,
    testing::Values(
        // A wide picture in a square: bands above and below, all of it shown.
        PlaceCase{"FitWide", {200, 200}, {300, 200}, false, {0, 100.0 / 3, 200, 400.0 / 3}, {0, 0, 300, 200}},
        // A tall picture fitted: bands left and right.
        PlaceCase{"FitTall", {300, 200}, {100, 200}, false, {100, 0, 100, 200}, {0, 0, 100, 200}},
        // Covering cuts the overflow off both sides alike.
        PlaceCase{"CoverWide", {200, 200}, {300, 200}, true, {0, 0, 200, 200}, {50, 0, 200, 200}},
        PlaceCase{"CoverTall", {300, 200}, {100, 200}, true, {0, 0, 300, 200}, {0, 100.0 / 3 * 2, 100, 200.0 / 3}},
        // Small pictures are enlarged to the item like large ones are shrunk.
        PlaceCase{"FitEnlarges", {100, 100}, {10, 10}, false, {0, 0, 100, 100}, {0, 0, 10, 10}},
        // Nothing to draw: no picture or no room.
        PlaceCase{"NoPicture", {100, 100}, {0, 0}, false, {}, {}},
        PlaceCase{"NoRoom", {0, 100}, {10, 10}, true, {}, {}},
        // A strip of colours takes the item's shape whole.
        PlaceCase{"Stretch", {200, 8}, {360, 1}, true, {0, 0, 200, 8}, {0, 0, 360, 1}, true}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui
