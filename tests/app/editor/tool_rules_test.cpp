// The crop and spot tools' rules on an editor without a photo: straighten drags, spot hits,
// adding, sizing, moving, the spot limit, the settings steps and deleting rows.
#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/heal/spot_actions.hpp"
#include "app/editor/masks/layer_commands.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

namespace editor = vantrel::editor;
namespace heal = vantrel::editor::heal;
using vantrel_core::edit::HealSpot;

// One drag of the crop's angle. All values are in degrees; the expected value is the new
// straighten setting, not the change.
struct DragCase {
    const char* name;
    float start_angle, angle, start_straighten, expected;
};

class StraightenDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(StraightenDrag, AngleDifferenceReducedRoundedAndClamped) {
    const auto& c = GetParam();
    // The sum passes through four steps: difference of the two angles, reduction to less than a
    // full turn, rounding to a tenth, and the limit. EXPECT_FLOAT_EQ allows only a few units in
    // the last place, so an unrounded 3.14159 would fail against 3.1.
    EXPECT_FLOAT_EQ(editor::crop::dragged_straighten(c.start_angle, c.angle, c.start_straighten), c.expected);
}

// Across the seam, -175 - 175 is -350, which a full turn brings back to 10, so a drag over the
// ±180 line doesn't jump. A start of 2 with a drag of -5 gives -3, and 90 stops at the limit of
// 45.
INSTANTIATE_TEST_SUITE_P(Cases, StraightenDrag,
                         ::testing::Values(DragCase{"ten", 0, 10, 0, 10}, DragCase{"full_turn_and_ten", 0, 370, 0, 10},
                                           DragCase{"across_the_seam", 175, -175, 0, 10},
                                           DragCase{"rounded_to_a_tenth", 0, 3.14159f, 0, 3.1f},
                                           DragCase{"added_to_the_start", 0, -5, 2, -3},
                                           DragCase{"clamped", 0, 90, 0, 45}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The editor with the spot tool open; no photo, so distances are in plain fractions.
editor::Editor spot_tool() {
    // Each test gets an editor of its own, so spots and selection never carry over from one test
    // to the next.
    editor::Editor e;
    heal::open_tool(e);
    return e;
}

heal::SourceFinder beside() {
    return [](heal::Fraction c, float r) { return heal::Fraction{c[0] + 2 * r, c[1]}; };
}

TEST(Spots, TheTwentyFifthIsAcceptedTheTwentySixthRefused) {
    auto e = spot_tool();
    for (int i = 0; i < 25; ++i) {
        // The centers run from 0.02 to 0.932 in steps of 0.038. Size 0.5 means a radius of 0.005,
        // so a spot and its source end 0.015 right of the center, and the next press hits neither.
        // Were they closer, a press would pick an old spot instead of adding one.
        const float x = 0.02f + 0.038f * static_cast<float>(i);
        ASSERT_EQ(heal::press(e, {x, 0.9f}, 0, 0, {0, 0.5f, 50, 100}, beside()), heal::Press::Added) << i;
        // Ends the gesture, so that the next press starts a new one.
        heal::release(e, beside());
    }
    const auto before = e.edit.spots;
    // The place is far above the row at 0.9, so the press can't pick an existing spot and has to
    // meet the limit.
    EXPECT_EQ(heal::press(e, {0.5f, 0.2f}, 0, 0, {}, beside()), heal::Press::Full);
    // Compares the whole list and not just its length, so a refused press that altered an old spot
    // would fail too.
    EXPECT_EQ(e.edit.spots, before);
    EXPECT_FALSE(e.selected_spot);
}

// A press off the photo adds no spot (it could not be seen) and keeps the selection; one whose
// ring reaches past the edge is still picked there.
TEST(Spots, APressOffThePhotoAddsNoSpot) {
    auto e = spot_tool();
    // Size 5 is a radius of 0.05, so the ring around 0.98 reaches to 1.03, past the photo's right
    // edge.
    ASSERT_EQ(heal::press(e, {0.98f, 0.5f}, 0, 0, {0, 5, 50, 100}, beside()), heal::Press::Added);
    heal::release(e, beside());
    // The order matters: the four presses beside the photo come first, while the spot at index 0
    // is the selected one. The press at 1.02 is 0.04 from its center and inside the ring. The
    // corner (1, 1) still counts as on the photo and is far from the spot, so it adds one.
    const struct {
        float x, y;
        heal::Press expected;
    } presses[] = {{-0.2f, 0.5f, heal::Press::Beside}, {0.5f, 1.01f, heal::Press::Beside},
                   {1.3f, -0.1f, heal::Press::Beside}, {0.5f, -0.001f, heal::Press::Beside},
                   {1.02f, 0.5f, heal::Press::Picked}, {1.0f, 1.0f, heal::Press::Added}};
    for (const auto& p : presses) {
        const auto spots = e.edit.spots.size();
        EXPECT_EQ(heal::press(e, {p.x, p.y}, 0, 0, {0, 1, 50, 100}, beside()), p.expected) << p.x << ", " << p.y;
        heal::release(e, beside());
        // The list may grow only for an added spot; picking and pressing beside leave its length
        // alone.
        EXPECT_EQ(e.edit.spots.size(), spots + (p.expected == heal::Press::Added ? 1 : 0)) << p.x << ", " << p.y;
        if (p.expected == heal::Press::Beside) {
            EXPECT_EQ(e.selected_spot, std::optional<std::size_t>{0});
        }
    }
}

// Spots are appended, so a higher index is newer. The test places a newer spot's body over an
// older spot's source and presses where the two overlap.
TEST(Spots, ANewerBodyBeatsAnOlderSource) {
    std::vector<HealSpot> spots(2);
    spots[0].center = {0.1f, 0.1f}, spots[0].source = {0.5f, 0.5f}, spots[0].radius = 0.05f;
    spots[1].center = {0.52f, 0.5f}, spots[1].source = {0.9f, 0.9f}, spots[1].radius = 0.05f;
    // On 3000 pixels of width the radius is 150. The point is 30 pixels from the body of spot 1
    // and 30 from the source of spot 0, so distance can't decide and the newer body has to win.
    const auto hit = heal::hit_at(spots, {0.51f, 0.5f}, 3000, 2000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 1u);
    EXPECT_EQ(hit->part, heal::kBody);
    // Here the source of spot 0 is 120 pixels away and within its radius, while the center of spot
    // 1 is 180 away and out of reach. The result also says which part was hit, as a drag needs to
    // know what it moves.
    const auto source = heal::hit_at(spots, {0.46f, 0.5f}, 3000, 2000);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->index, 0u);
    EXPECT_EQ(source->part, heal::kSource);
    // The nearest part, the source of spot 0, is 600 pixels off in both directions, so the result
    // is empty.
    EXPECT_FALSE(heal::hit_at(spots, {0.3f, 0.8f}, 3000, 2000));
}

// The radius is a fraction of the longer side, while positions are fractions of their own side.
// Distances must therefore be compared in pixels, or the ring would be an ellipse on a photo that
// isn't square.
TEST(Spots, TheRadiusIsMeasuredWithTheLongSide) {
    std::vector<HealSpot> spots(1);
    spots[0].center = {0.5f, 0.5f}, spots[0].source = {0.9f, 0.9f}, spots[0].radius = 0.05f;
    // 300 pixels of a 6000 × 4000 photo, across or down.
    EXPECT_TRUE(heal::hit_at(spots, {0.5f + 299.0f / 6000, 0.5f}, 6000, 4000));
    EXPECT_FALSE(heal::hit_at(spots, {0.5f + 301.0f / 6000, 0.5f}, 6000, 4000));
    // Measured with the height, the radius would be only 200 pixels and this point at 299 would
    // miss.
    EXPECT_TRUE(heal::hit_at(spots, {0.5f, 0.5f + 299.0f / 4000}, 6000, 4000));
    EXPECT_FALSE(heal::hit_at(spots, {0.5f, 0.5f + 301.0f / 4000}, 6000, 4000));
    // An empty list is valid input and hits nothing.
    EXPECT_FALSE(heal::hit_at({}, {0.5f, 0.5f}, 6000, 4000));
}

TEST(Spots, AClickKeepsTheToolSizeADragSizesTheSpot) {
    auto e = spot_tool();
    // The press gives the place twice: as a fraction of the photo for the spot, and in view units,
    // here 100 and 100, for telling a click from a drag.
    ASSERT_EQ(heal::press(e, {0.5f, 0.5f}, 100, 100, {0, 2, 50, 100}, beside()), heal::Press::Added);
    EXPECT_FALSE(heal::move(e, {0.6f, 0.5f}, 103, 100));  // under 4 view units
    // No size comes back after a click, so the caller has nothing to store as the new tool size.
    EXPECT_FALSE(heal::release(e, beside()));
    // The size setting is in hundredths: 2 becomes a radius of 0.02, although the pointer had
    // moved a little.
    EXPECT_FLOAT_EQ(e.edit.spots[0].radius, 0.02f);
    EXPECT_FLOAT_EQ(e.edit.spots[0].source[0], 0.54f);

    ASSERT_EQ(heal::press(e, {0.2f, 0.2f}, 10, 10, {0, 2, 50, 100}, beside()), heal::Press::Added);
    // Exactly 4 view units already count as a drag. From then on the radius is the distance from
    // the center to the pointer, here 0.25 - 0.2.
    EXPECT_TRUE(heal::move(e, {0.25f, 0.2f}, 14, 10));
    const auto size = heal::release(e, beside());
    ASSERT_TRUE(size);
    // The dragged radius of 0.05 is returned on the scale of the size setting, as 5.
    EXPECT_FLOAT_EQ(*size, 5.0f);
    // A tolerance is used because 0.25f - 0.2f isn't exactly 0.05f.
    EXPECT_NEAR(e.edit.spots[1].radius, 0.05f, 1e-6);
    // The source is found again for the final radius.
    EXPECT_NEAR(e.edit.spots[1].source[0], 0.3f, 1e-6);
}

TEST(Spots, ABodyDraggedPastTheEdgeStaysOnThePhoto) {
    auto e = spot_tool();
    heal::press(e, {0.5f, 0.5f}, 0, 0, {}, beside());
    heal::release(e, beside());
    // The press is a little off the center but within the ring, so it takes hold of the spot
    // instead of adding a second one.
    ASSERT_EQ(heal::press(e, {0.505f, 0.5f}, 0, 0, {}, beside()), heal::Press::Picked);
    // The view position changes by far more than a click's few units, so this counts as a drag.
    // Each coordinate is then limited by itself: 1.7 becomes 1 and -0.4 becomes 0.
    EXPECT_TRUE(heal::move(e, {1.7f, -0.4f}, 50, 50));
    EXPECT_EQ(e.edit.spots[0].center, (vantrel_core::edit::Pair{1.0f, 0.0f}));
}

// One step of a setting. For a size the step is a factor, for a feather it is added; the flag
// chooses which function is tested.
struct StepCase {
    const char* name;
    float value, step, expected;
    bool feather;
};

class SettingSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SettingSteps, StayInTheirRanges) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(c.feather ? heal::stepped_feather(c.value, c.step) : heal::scaled_size(c.value, c.step), c.expected);
}

// A size of 1 times 100 stops at 10, and 1 times 0.001 stops at 0.2, so scaling down never reaches
// zero. Feather 95 + 10 stops at 100, and 5 - 10 at 0.
INSTANTIATE_TEST_SUITE_P(Cases, SettingSteps,
                         ::testing::Values(StepCase{"size_up_to_ten", 1, 100, 10, false},
                                           StepCase{"size_down_to_a_fifth", 1, 0.001f, 0.2f, false},
                                           StepCase{"size_doubled", 2, 2, 4, false},
                                           StepCase{"feather_up_to_100", 95, 10, 100, true},
                                           StepCase{"feather_down_to_0", 5, -10, 0, true}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(Spots, ScalingTheSizeResizesTheSelectedSpot) {
    auto e = spot_tool();
    heal::press(e, {0.5f, 0.5f}, 0, 0, {0, 1, 50, 100}, beside());
    heal::release(e, beside());
    // The new spot is still selected after the release, so the doubled size reaches it: its radius
    // goes from 0.01 to 0.02.
    ASSERT_TRUE(heal::apply_settings(e, {0, heal::scaled_size(1, 2), 50, 100}));
    EXPECT_FLOAT_EQ(e.edit.spots[0].radius, 0.02f);
}

TEST(Spots, DeletingARowBeforeTheSelectionKeepsTheSameSpot) {
    auto e = spot_tool();
    for (float x : {0.1f, 0.4f, 0.7f}) {
        heal::press(e, {x, 0.5f}, 0, 0, {}, beside());
        heal::release(e, beside());
    }
    // Unlike the mask rows below, spot rows follow the list: row 2 is the last spot added, at 0.7.
    heal::select_row(e, 2);
    heal::delete_row(e, 0);
    // The selection is an index, so removing an earlier row has to lower it from 2 to 1. Left at
    // 2, it would point past the end of the shortened list.
    ASSERT_EQ(e.selected_spot, 1u);
    EXPECT_FLOAT_EQ(e.edit.spots[1].center[0], 0.7f);
    heal::delete_row(e, 7);  // out of range: nothing removed
    EXPECT_EQ(e.edit.spots.size(), 2u);
    // This removes the selected spot itself, so no selection may remain.
    heal::delete_row(e, 1);
    EXPECT_FALSE(e.selected_spot);
    heal::clear(e);
    EXPECT_TRUE(e.edit.spots.empty());
}

}  // namespace

namespace mask_rules {

namespace masks = vantrel::editor::masks;
namespace layers = vantrel::image_develop::masks::layers;
using vantrel_core::edit::Mask;
using vantrel_core::edit::MaskKind;
using vantrel_core::edit::MaskShape;

// Makes a mask with only name and kind set. Tests that look masks up by id have to assign the ids
// themselves.
Mask named(const char* name, MaskKind kind = MaskKind::Brush) {
    Mask m;
    m.name = name;
    m.kind = kind;
    return m;
}

// The names already in the list and the name the next brush mask should get.
struct NameCase {
    const char* name;
    std::vector<const char*> existing;
    const char* expected;
};

class MaskNames : public ::testing::TestWithParam<NameCase> {};

// The number comes from the names and not from the count of masks, so a name still in the list
// isn't given out again after a deletion.
TEST_P(MaskNames, OneMoreThanTheLargestNumberCarried) {
    std::vector<Mask> list;
    for (const char* n : GetParam().existing) list.push_back(named(n));
    EXPECT_EQ(masks::next_name(list, MaskKind::Brush), GetParam().expected);
}

// With 1 and 3 present the next is 4; the gap at 2 isn't filled. A sign decides whether a number
// counts: "+2" is read as 2 and leads to 3, while "-2" is ignored like a missing number or plain
// text. Masks of another kind don't take part.
INSTANTIATE_TEST_SUITE_P(Cases, MaskNames,
                         ::testing::Values(NameCase{"none", {}, "Brush 1"},
                                           NameCase{"gap", {"Brush 1", "Brush 3"}, "Brush 4"},
                                           NameCase{"no_number_counts", {"Brush", "Brush x", "Brush -2"}, "Brush 1"},
                                           NameCase{"plus_counts", {"Brush +2"}, "Brush 3"},
                                           NameCase{"other_kind_ignored", {"Radial 5"}, "Brush 1"}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// Photo size in pixels and the radii expected for a new radial mask, each a fraction of its own
// side.
struct RadiusCase {
    const char* name;
    float width, height, rx, ry;
};

class RadialDefaults : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(RadialDefaults, RadiiFollowTheAspect) {
    const auto& c = GetParam();
    const auto mask = masks::new_mask(MaskKind::Radial, 1, {}, c.width, c.height);
    // If the new mask held another shape, std::get would throw and the test would fail here.
    const auto& radial = std::get<MaskShape::Radial>(mask.shape.value);
    EXPECT_FLOAT_EQ(radial.radius[0], c.rx);
    EXPECT_FLOAT_EQ(radial.radius[1], c.ry);
    EXPECT_FLOAT_EQ(radial.feather, 0.5f);
}

// The larger fraction goes to the longer side: 0.2 across for 3000 × 2000, 0.2 down for 2000 ×
// 3000. Without a photo both sides are 0, and the landscape pair is used.
INSTANTIATE_TEST_SUITE_P(Cases, RadialDefaults,
                         ::testing::Values(RadiusCase{"landscape", 3000, 2000, 0.2f, 0.16f},
                                           RadiusCase{"portrait", 2000, 3000, 0.16f, 0.2f},
                                           RadiusCase{"no_photo", 0, 0, 0.2f, 0.16f}),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The shape is still empty when the mask is made. The name ends in 1 although the id is 4, because
// names are numbered apart from ids. The stored hue center of 29 is the one displayed as 0.
TEST(MaskList, ABackgroundMaskIsInvertedAndEmpty) {
    const auto mask = masks::new_mask(MaskKind::Background, 4, {}, 10, 10);
    EXPECT_TRUE(mask.invert);
    EXPECT_TRUE(mask.shape.is_empty());
    EXPECT_EQ(mask.name, "Background 1");
    EXPECT_FLOAT_EQ(mask.adjust.hue_center, 29);
}

TEST(MaskList, NoMasksNoRowsAndAddingAllowed) {
    masks::MaskEditor session;
    EXPECT_TRUE(masks::mask_rows({}, session).empty());
    EXPECT_TRUE(masks::can_add({}, session));
    // An empty list with a fresh session gives no position at all, not position 0.
    EXPECT_FALSE(masks::selected_position({}, session));
}

TEST(MaskList, SixteenMasksRefuseUnlessTheSelectedIsUntouched) {
    std::vector<Mask> list;
    // The ids run from 1 to 16 in list order, so id 3 is list[2] below.
    for (std::uint64_t i = 1; i <= 16; ++i) list.push_back(masks::new_mask(MaskKind::Radial, i, list, 30, 20));
    masks::MaskEditor session;
    session.selected = 3;
    EXPECT_FALSE(masks::can_add(list, session));
    // Without shape or paint the selected mask counts as untouched. Adding would replace it, so
    // the list wouldn't grow past sixteen.
    list[2].shape.value = MaskShape::Empty{};
    EXPECT_TRUE(masks::can_add(list, session));
    session.pending_detection.insert(3);  // waiting for its subject: kept
    EXPECT_FALSE(masks::can_add(list, session));
    session.pending_detection.clear();
    // The check before only answers; this call does the removing, and only once the mask no longer
    // waits for a detection.
    masks::drop_if_empty(list, session);
    EXPECT_EQ(list.size(), 15u);
}

// The list holds the oldest mask first, the rows show the newest first: row = size - 1 - position.
// Brush parts follow the row of the selected mask.
TEST(MaskList, RowsNewestFirstWithTheSelectedMasksBrushParts) {
    std::vector<Mask> list{named("A", MaskKind::Radial), named("B"), named("C", MaskKind::Linear)};
    for (std::uint64_t i = 0; i < 3; ++i) list[i].id = i + 1;
    vantrel_core::edit::Stroke erase;
    erase.erase = true;
    // Gives the radial mask one erasing stroke, which is what makes a part row for erasing appear.
    list[0].paint.push_back(std::make_shared<const vantrel_core::edit::PaintOp>(vantrel_core::edit::PaintOp{erase}));
    masks::MaskEditor session;
    session.selected = 1;
    auto rows = masks::mask_rows(list, session);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "C");
    EXPECT_EQ(rows[2].name, "A");
    // A is at position 0 of 3, so its row number is 3 - 1 - 0 = 2. The part row below carries the
    // same index, which ties it to its mask.
    EXPECT_EQ(rows[2].index, 2);
    EXPECT_EQ(rows[3].name, "Brush");
    EXPECT_EQ(rows[3].part, 2);
    EXPECT_EQ(rows[3].index, 2);
    // Only the last row of a mask with its parts ends the group, so the mask's own row doesn't.
    EXPECT_TRUE(rows[3].group_end);
    EXPECT_FALSE(rows[2].group_end);

    // Brush mode "add" on a linear mask without strokes lists one adding part.
    session.selected = 3;
    session.refine = vantrel::image_develop::masks::kRefineAdd;
    rows = masks::mask_rows(list, session);
    // Three masks and one part again: A is no longer selected, so its erasing part is gone, and C
    // has the new one right below it.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].part, 1);
    // A selected brush mask never shows parts.
    session.selected = 2;
    // The add mode is still set here, yet only the three mask rows remain.
    EXPECT_EQ(masks::mask_rows(list, session).size(), 3u);
}

// Brings the session in line with a list that changed underneath it: ids that the list no longer
// has leave both the selection and the pending detections.
TEST(MaskList, ReconcileKeepsOnlyListedIdsAndNeverReusesOne) {
    std::vector<Mask> list{named("A")};
    list[0].id = 9;
    masks::MaskEditor session;
    session.selected = 4;
    session.pending_detection = {4, 9};
    masks::reconcile(list, session);
    EXPECT_FALSE(session.selected);
    EXPECT_EQ(session.pending_detection, (std::set<std::uint64_t>{9}));
    // The counter holds the last id used, so it rises to the largest id in the list. New masks
    // raise it before use, and the next one gets 10.
    EXPECT_EQ(session.next_id, 9u);
    masks::reconcile({}, session);
    EXPECT_TRUE(session.pending_detection.empty());
}

// The shown hue is the stored one minus 29, brought into 0 to 360: 10 - 29 = -19 is shown as 341,
// and 394 - 29 = 365 as 5.
TEST(MaskList, ShownHue) {
    EXPECT_FLOAT_EQ(masks::shown_hue(29), 0);
    EXPECT_FLOAT_EQ(masks::shown_hue(10), 341);
    EXPECT_FLOAT_EQ(masks::shown_hue(29 + 360 + 5), 5);
}

// Masks A, B, C (C newest, row 0), ids 1 to 3, on an editor without photo or GPU.
vantrel::editor::Editor three_masks() {
    vantrel::editor::Editor e;
    for (const char* name : {"A", "B", "C"}) {
        Mask m = named(name, MaskKind::Radial);
        // Raising the editor's own counter keeps it in step with the ids, so that the first copy
        // made in a test gets 4.
        m.id = ++e.masks.next_id;
        // The masks need a shape: one without shape and paint counts as untouched and would be
        // dropped when the selection moves on.
        m.shape.value = MaskShape::Radial{{0.5f, 0.5f}, {0.1f, 0.1f}, 0, 0.5f};
        e.edit.masks.push_back(m);
    }
    return e;
}

// Lists the names oldest first, the reverse of the rows: row 0 is the last name.
std::vector<std::string> names_of(const vantrel::editor::Editor& e) {
    std::vector<std::string> names;
    for (const auto& m : e.edit.masks) names.push_back(m.name);
    return names;
}

TEST(MaskLayers, DuplicatingPutsTheCopyAboveItsMaskAndSelectsIt) {
    auto e = three_masks();
    e.masks.refine = 2;
    // Row 2 is A, at position 0. The copy goes in right behind it in the list, which is one row
    // above it on screen.
    layers::duplicate_layer(e, 2);
    EXPECT_EQ(names_of(e), (std::vector<std::string>{"A", "A copy", "B", "C"}));
    EXPECT_EQ(e.edit.masks[1].id, 4u);
    EXPECT_EQ(e.masks.selected, 4u);
    EXPECT_EQ(e.masks.refine, 0);
    EXPECT_EQ(e.edit.masks[1].shape, e.edit.masks[0].shape);
    layers::duplicate_layer(e, 2);  // row 2 is now the copy
    EXPECT_EQ(names_of(e), (std::vector<std::string>{"A", "A copy", "A copy copy", "B", "C"}));
    EXPECT_TRUE(e.edit_changed);
}

TEST(MaskLayers, DuplicatingIsRefusedAtSixteenOutOfRangeAndWhileDetecting) {
    auto e = three_masks();
    // Only A, in row 2, is being detected. Rows 3 and -1 don't exist. Row 0 can still be copied,
    // which fills the list to sixteen below.
    e.masks.pending_detection = {1};
    for (int row : {2, 3, -1}) {
        layers::duplicate_layer(e, row);
        EXPECT_EQ(e.edit.masks.size(), 3u) << row;
    }
    while (e.edit.masks.size() < 16) layers::duplicate_layer(e, 0);
    const auto full = e.edit.masks;
    layers::duplicate_layer(e, 0);
    EXPECT_EQ(e.edit.masks, full);
}

TEST(MaskLayers, MovingSwapsNeighboursButNotPastTheEnds) {
    auto e = three_masks();
    layers::move_layer(e, 2, 1);   // the last row down
    layers::move_layer(e, 0, -1);  // the first row up
    layers::move_layer(e, 5, 1);
    EXPECT_EQ(names_of(e), (std::vector<std::string>{"A", "B", "C"}));
    // A refused move must not mark the edit as changed either.
    EXPECT_FALSE(e.edit_changed);
    e.masks.selected = 3;
    // Moving by two swaps the two masks and leaves B in the middle. Taking C out and putting it in
    // again would give C, A, B instead.
    layers::move_layer(e, 0, 2);
    EXPECT_EQ(names_of(e), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(e.masks.selected, 3u) << "the selection follows the mask";
}

TEST(MaskLayers, SelectingSetsTheRefinementOfShapesOnlyAndDropsAnUntouchedMask) {
    auto e = three_masks();
    e.edit.masks[1].kind = MaskKind::Brush;
    // Row 1 is the mask just turned into a brush mask. The asked refinement 2 is therefore
    // replaced with 0.
    layers::select_layer(e, 1, 2);
    EXPECT_EQ(e.masks.selected, 2u);
    EXPECT_EQ(e.masks.refine, 0) << "a brush mask paints anyway";
    layers::select_layer(e, 0, 2);
    EXPECT_EQ(e.masks.refine, 2);
    layers::select_layer(e, -1, 1);
    EXPECT_FALSE(e.masks.selected);
    EXPECT_EQ(e.masks.refine, 1) << "deselecting keeps the mode";

    // Untouched (no shape, no paint) and selected: gone when the selection moves on, unless its
    // subject is still being looked for.
    e.edit.masks[2].shape = {};
    e.masks.selected = 3;
    e.masks.pending_detection = {3};
    layers::select_layer(e, 2, 0);
    EXPECT_EQ(e.edit.masks.size(), 3u);
    e.masks.pending_detection.clear();
    // The call before moved the selection to A, so C has to be selected again for the next one to
    // leave it.
    e.masks.selected = 3;
    // Row 2 means A while C is still listed. Once C is dropped, A is in row 1 and row 2 is past
    // the end, so the target has to be found before the drop.
    layers::select_layer(e, 2, 0);
    EXPECT_EQ(names_of(e), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(e.masks.selected, 1u) << "the row was read before the list shrank";
}

TEST(MaskLayers, RemovingAPartKeepsFillsAndTheOtherStrokesInOrder) {
    using vantrel_core::edit::Fill;
    using vantrel_core::edit::PaintOp;
    using vantrel_core::edit::Stroke;
    // A fill of one pixel. Fills are neither adding nor erasing strokes, so no part removal may
    // take them.
    const auto fill = std::make_shared<const PaintOp>(PaintOp{*Fill::make(1, 1, {200})});
    Stroke adding, erasing;
    erasing.erase = true;
    const auto add = std::make_shared<const PaintOp>(PaintOp{adding});
    const auto erase = std::make_shared<const PaintOp>(PaintOp{erasing});
    struct Case {
        std::uint8_t part;
        std::vector<std::shared_ptr<const PaintOp>> kept;
    };
    // Part 2 stands for the erasing strokes and part 1 for the adding ones; part 0 matches nothing
    // and leaves all three.
    for (const auto& c : {Case{2, {fill, add}}, Case{1, {fill, erase}}, Case{0, {fill, add, erase}}}) {
        auto e = three_masks();
        e.edit.masks[0].paint = {fill, add, erase};
        e.masks.selected = 1;
        e.masks.refine = 2;
        vantrel::image_develop::masks::parts::remove_part(e, c.part);
        // The operations are compared as shared pointers, so the kept ones have to be the same
        // objects in the same order, not equal copies. The part is printed as an int because a
        // std::uint8_t would appear as a character.
        EXPECT_EQ(e.edit.masks[0].paint, c.kept) << int(c.part);
        // Removing either part ends the refinement, even when the mode was for the other part.
        EXPECT_EQ(e.masks.refine, c.part == 0 ? 2 : 0) << int(c.part);
    }
    // Without a selection nothing changes.
    auto e = three_masks();
    e.edit.masks[0].paint = {add};
    vantrel::image_develop::masks::parts::remove_part(e, 1);
    layers::clear_layer_paint(e);
    EXPECT_EQ(e.edit.masks[0].paint.size(), 1u);
    EXPECT_FALSE(e.edit_changed);
}

// The first switch is visibility, the second inversion. Row 0 is C at position 2, row 2 is A at
// position 0, and row 3 doesn't exist and changes nothing.
TEST(MaskLayers, SwitchesFlipTheirRowsFlag) {
    auto e = three_masks();
    layers::toggle_first_switch(e, 0);
    layers::toggle_second_switch(e, 2);
    layers::toggle_second_switch(e, 3);
    EXPECT_FALSE(e.edit.masks[2].visible);
    EXPECT_TRUE(e.edit.masks[0].invert);
    EXPECT_FALSE(e.edit.masks[1].invert);
}

TEST(MaskActions, AddingReplacesAnUntouchedSelectedBrushMask) {
    vantrel::editor::Editor e;
    ASSERT_TRUE(masks::add_mask(e, MaskKind::Brush));
    // The brush mask has no paint yet, so the radial one takes its place. The radial mask has a
    // shape from the start, which is why the linear one below is added beside it.
    ASSERT_TRUE(masks::add_mask(e, MaskKind::Radial));
    ASSERT_EQ(e.edit.masks.size(), 1u);
    EXPECT_EQ(e.edit.masks[0].name, "Radial 1");
    EXPECT_EQ(e.masks.selected, e.edit.masks[0].id);
    ASSERT_TRUE(masks::add_mask(e, MaskKind::Linear));
    layers::move_layer(e, 0, 1);  // newest row one place down
    EXPECT_EQ(e.edit.masks[0].name, "Linear 1");
    // After the move row 0 is the radial mask, at position 1 of the list, and row 1 the linear one
    // at position 0.
    layers::toggle_first_switch(e, 0);
    EXPECT_FALSE(e.edit.masks[1].visible);
    layers::toggle_second_switch(e, 1);
    EXPECT_TRUE(e.edit.masks[0].invert);
    masks::delete_mask(e, 5);
    EXPECT_EQ(e.edit.masks.size(), 2u);
    layers::select_layer(e, 0, 0);
    // Deletes the selected mask, so the selection has to go with it. The row 5 above didn't exist
    // and removed nothing.
    masks::delete_mask(e, 0);
    EXPECT_FALSE(e.masks.selected);
    EXPECT_EQ(e.edit.masks.size(), 1u);
}

}  // namespace mask_rules
