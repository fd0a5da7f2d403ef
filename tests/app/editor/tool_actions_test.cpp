// The crop and spot tools on a real opened photo (photo_fixture.hpp), driven through their UI
// callbacks as the canvas and the tool panels fire them.
#include "photo_fixture.hpp"

#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/masks_state.hpp"

namespace vantrel::editor::test_fixture {
namespace {

using ui::globals::CropState;
using ui::globals::HealState;
using ui::globals::MasksState;
using vantrel_core::edit::Rect;

// Drives the crop, spot and mask tools through the UI globals and checks both sides of each
// action: the edit held in the cell and the values the globals show. The first fixture opens a
// photo, fits it to a fixed viewport and leaves the crop tool open, so tests of other tools must
// apply the crop first. The second uses the whole window, where panels write shown values back to
// the editor, and so waits for things to settle between steps.
class ToolActions : public PhotoFixture {
protected:
    void SetUp() override {
        PhotoFixture::SetUp();
        ASSERT_TRUE(open(photo_a));
        {
            // The block ends the mutable borrow before open_tool, whose handler needs the editor
            // itself.
            auto editor = cell->borrow_mut();
            editor->viewport_size = {1000, 800, 0, 0};
            fit_view(*editor);
        }
        crop().open_tool();
        ASSERT_TRUE(crop().tool_open());
    }
    CropState& crop() { return global<CropState>(); }
    HealState& heal() { return global<HealState>(); }
    // Returns a copy, so a crop kept by a test stays as it was while the tool goes on changing the
    // edit.
    vantrel_core::edit::Crop edit_crop() { return cell->borrow()->edit.crop; }
};

TEST_F(ToolActions, AspectChoicesLockAndOutOfTableChoicesChangeNothing) {
    crop().choose_aspect(1);
    auto c = edit_crop();
    EXPECT_EQ(c.aspect, 1u);
    EXPECT_FLOAT_EQ(c.rect.x1 - c.rect.x0, c.rect.y1 - c.rect.y0);
    // There are eight choices, 0 to 7, so 9 is past the end and leaves the crop as it was.
    crop().choose_aspect(9);
    EXPECT_EQ(edit_crop(), c);
    crop().set_aspect_locked(false);
    // A negative choice isn't ignored like 9: it ends as aspect 0 and locks the ratio again, which
    // is why the lock is taken off first.
    crop().choose_aspect(-3);
    c = edit_crop();
    EXPECT_EQ(c.aspect, 0u);
    EXPECT_TRUE(c.locked);
    EXPECT_TRUE(crop().aspect_locked());
    EXPECT_EQ(crop().aspect_choices()->count(), 8);
}

TEST_F(ToolActions, StraighteningThereAndBackRestoresTheRectangleExactly) {
    crop().choose_aspect(4);
    const Rect before = edit_crop().rect;
    crop().set_straighten(10);
    EXPECT_FLOAT_EQ(edit_crop().straighten, 10);
    EXPECT_NE(edit_crop().rect, before);
    EXPECT_FLOAT_EQ(crop().straighten(), 10);
    crop().set_straighten(0);
    // Compared exactly, not nearly: going to 10° changes the rectangle, and coming back to 0 must
    // not leave any rounding behind.
    EXPECT_EQ(edit_crop().rect, before);
    EXPECT_FLOAT_EQ(cell->borrow()->rotation, 0);
}

TEST_F(ToolActions, TwoQuarterTurnsAndTheViewFollows) {
    const bool portrait = edit_crop().portrait;
    crop().rotate_quarter(1);
    EXPECT_EQ(edit_crop().quarter, 1);
    // The edit counts quarter turns, the view turns in radians: one quarter is π/2, about
    // 1.5707964.
    EXPECT_NEAR(cell->borrow()->rotation, 1.5707964f, 1e-5);
    crop().rotate_quarter(1);
    EXPECT_EQ(edit_crop().quarter, 2);
    // Two quarter turns give the frame its first orientation back, so the portrait flag must match
    // the one read at the start.
    EXPECT_EQ(edit_crop().portrait, portrait);
    crop().rotate_quarter(-1);
    EXPECT_EQ(edit_crop().quarter, 1);
}

TEST_F(ToolActions, CancelAfterResetBringsBackTheCropTheToolStartedWith) {
    crop().choose_aspect(6);
    crop().set_straighten(5);
    crop().apply();
    EXPECT_FALSE(crop().tool_open());
    EXPECT_TRUE(crop().crop_set());
    const auto kept = edit_crop();
    crop().open_tool();
    crop().reset();
    EXPECT_FLOAT_EQ(edit_crop().straighten, 0);
    // Cancel goes back to the crop that open_tool found, with its straighten of 5, and not to the
    // state after the reset.
    crop().cancel();
    EXPECT_EQ(edit_crop(), kept);
    EXPECT_FLOAT_EQ(edit_crop().straighten, 5);
    EXPECT_FALSE(crop().tool_open());
}

TEST_F(ToolActions, ResetOfAPortraitPhotoSetsPortrait) {
    QImage image(40, 90, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const auto tall = folder.path() / "tall.jpg";
    ASSERT_TRUE(image.save(QString::fromStdString(tall.string()), "JPG"));
    // The crop on the first photo is ended before another photo is opened; the reset below then
    // works without the tool being opened again.
    crop().cancel();
    ASSERT_TRUE(open(tall));
    crop().reset();
    EXPECT_TRUE(edit_crop().portrait);
    EXPECT_EQ(edit_crop().rect, (Rect{0, 0, 40, 90}));
}

TEST_F(ToolActions, HandleDragMovesTheCornerInPhotoPixels) {
    // With the ratio locked the two sides would depend on each other; unlocked, the corner can
    // follow x and y separately.
    crop().set_aspect_locked(false);
    const Rect before = edit_crop().rect;
    const double x = crop().box_x(), y = crop().box_y();
    crop().drag_handle(0, x, 0, y);
    // The third argument takes one drag through its start (0), move (1) and end (2). A quarter of
    // the box on the canvas is a quarter of the crop in the photo, here 24 × 16 pixels.
    crop().drag_handle(0, x + crop().box_width() / 4, 1, y + crop().box_height() / 4);
    // The drag ends back at its starting point, yet the corner keeps the place the move gave it:
    // the end's position isn't applied.
    crop().drag_handle(0, x, 2, y);
    const Rect after = edit_crop().rect;
    EXPECT_NEAR(after.x0, before.x0 + 24, 0.5);
    EXPECT_NEAR(after.y0, before.y0 + 16, 0.5);
    EXPECT_EQ(after.x1, before.x1);
}

TEST_F(ToolActions, ClosingTheCropBecomesOneHistoryStepAndUndoable) {
    crop().choose_aspect(1);
    crop().apply();
    // Undo is asked for only when no frame is pending, so that the closed crop has been taken in
    // first.
    ASSERT_TRUE(spin_until([&] { return !cell->borrow()->frame_pending; }));
    const auto cropped = edit_crop();
    global<ui::globals::HistoryState>().undo();
    spin_until([&] { return !cell->borrow()->frame_pending; });
    EXPECT_NE(edit_crop().rect, cropped.rect);
}

TEST_F(ToolActions, SpotsAreAddedSelectedScaledAndDeletedOnThePhoto) {
    heal().open_tool();  // not while a crop is in progress
    EXPECT_FALSE(heal().tool_active());
    crop().apply();
    heal().open_tool();
    ASSERT_TRUE(heal().tool_active());
    const double cx = crop().box_x() + crop().box_width() / 2, cy = crop().box_y() + crop().box_height() / 2;
    heal().add_spot(cx, 0, cy);
    // The 0 and 2 calls are the start and end of a single press, so together they add one spot,
    // which is also selected.
    heal().add_spot(cx, 2, cy);
    ASSERT_EQ(cell->borrow()->edit.spots.size(), 1u);
    EXPECT_EQ(heal().spots()->count(), 1);
    EXPECT_EQ(heal().markers()->count(), 1);
    EXPECT_EQ(heal().selected_spot(), 0);
    const float radius = cell->borrow()->edit.spots[0].radius;
    heal().scale_spot(2);
    // The scale is a factor on the present radius, not a new radius.
    EXPECT_FLOAT_EQ(cell->borrow()->edit.spots[0].radius, 2 * radius);
    heal().select_spot(-1);
    EXPECT_EQ(heal().selected_spot(), -1);
    heal().select_spot(0);
    EXPECT_EQ(heal().selected_spot(), 0);
    heal().delete_selected_spot();
    EXPECT_TRUE(cell->borrow()->edit.spots.empty());
    EXPECT_FALSE(heal().has_spots());
    heal().done();
    EXPECT_FALSE(heal().tool_active());
}

TEST_F(ToolActions, MasksAreAddedListedSelectedAndDeletedThroughThePanel) {
    crop().apply();
    auto& m = global<MasksState>();
    m.open_tool();
    ASSERT_TRUE(m.tool_open());
    m.add_mask(1);
    m.add_mask(0);
    ASSERT_EQ(m.mask_count(), 2);
    ASSERT_EQ(m.rows()->count(), 2);
    // Rows run opposite to edit.masks: with two masks, row 0 is masks[1] and row 1 is masks[0].
    // The checks below depend on this whenever they go from a row to a mask.
    EXPECT_EQ(m.rows()->at(0).toMap()["name"].toString(), "Linear 1");
    EXPECT_EQ(m.selected_layer(), 0);
    m.select_layer(1, 0);
    EXPECT_EQ(m.name(), "Radial 1");
    EXPECT_FLOAT_EQ(m.feather(), 50);
    EXPECT_FLOAT_EQ(m.hue(), 0);
    m.set_tint(10);
    // Setting the tint changes just the panel's value; this call carries it into the edit, where
    // 10 becomes 0.002, a division by 5000.
    m.adjustments_changed();
    EXPECT_NEAR(cell->borrow()->edit.masks[0].adjust.tint, 0.002f, 1e-7);
    EXPECT_FALSE(m.mask_mode());  // the overlay steps aside for the effect
    m.toggle_mask_mode();
    EXPECT_TRUE(m.mask_mode());
    m.toggle_second_switch(1);
    EXPECT_TRUE(cell->borrow()->edit.masks[0].invert);
    m.toggle_first_switch(0);
    EXPECT_FALSE(cell->borrow()->edit.masks[1].visible);
    m.delete_layer(1);
    EXPECT_EQ(m.mask_count(), 1);
    // Deleting the selected row leaves nothing selected, rather than moving on to the row that
    // remains.
    EXPECT_EQ(m.selected_layer(), -1);
    heal().open_tool();
    EXPECT_FALSE(m.tool_open());
}

TEST_F(ToolActions, ASubjectSearchEndsWithTheNoticeAndNoMask) {
    crop().apply();
    auto& m = global<MasksState>();
    m.open_tool();
    m.add_mask(3);
    auto& dialogs = global<ui::globals::DialogsState>();
    // The search ends later, through the event loop, so the notice has to be waited for.
    ASSERT_TRUE(spin_until([&] { return dialogs.notice_visible(); }));
    EXPECT_EQ(dialogs.notice_title(), "Subject detection failed");
    EXPECT_EQ(dialogs.notice_text(),
              "Subject detection couldn't analyse this image: Subject detection isn't available on this system.");
    EXPECT_EQ(m.mask_count(), 0);
    EXPECT_TRUE(window->status_text().isEmpty());
}

// In the whole window the spot removal panel follows HealState and hands every value it shows back
// to the editor; selecting a spot shows its values rounded, which must leave the spot as it is.
class ToolPanelsInTheWindow : public PhotoFixture {
protected:
    void SetUp() override {
        main_window = true;
        PhotoFixture::SetUp();
        ASSERT_TRUE(open(photo_a));
        auto editor = cell->borrow_mut();
        editor->viewport_size = {1000, 800, 0, 0};
        fit_view(*editor);
    }
    HealState& heal() { return global<HealState>(); }
    bool settled() {
        // A panel's write-back may arrive through the event loop and ask for a frame only then.
        // Looking at frame_pending at once could find it false too early, so events get 300 ms
        // first.
        spin_for(300ms);
        return spin_until([&] { return !cell->borrow()->frame_pending; });
    }
};

TEST_F(ToolPanelsInTheWindow, SelectingASpotLeavesItsValuesAndHistoryAlone) {
    heal().open_tool();
    ASSERT_TRUE(heal().tool_active());
    const auto& crop = global<ui::globals::CropState>();
    const double cx = crop.box_x() + crop.box_width() / 2, cy = crop.box_y() + crop.box_height() / 2;
    heal().add_spot(cx, 0, cy);
    heal().add_spot(cx, 2, cy);
    ASSERT_EQ(cell->borrow()->edit.spots.size(), 1u);
    heal().select_spot(-1);
    ASSERT_TRUE(settled());
    {
        auto editor = cell->borrow_mut();
        auto& spot = editor->edit.spots[0];
        // These values are finer than the panel shows: 0.01234 appears as 1.2, 0.333 as 33 and
        // 0.777 as 78. Had the panel written them back, the spot would hold 0.012, 0.33 and 0.78.
        spot.radius = 0.01234f;
        spot.feather = 0.333f;
        spot.opacity = 0.777f;
        editor->edit_changed = true;
    }
    frame::request_frame(cell);
    // The direct change must be fully taken in before the steps are counted, or its own step could
    // be blamed on the selection.
    ASSERT_TRUE(settled());
    const auto before = cell->borrow()->edit.spots[0];
    const auto steps = cell->borrow()->history->steps().size();

    heal().select_spot(0);
    ASSERT_TRUE(settled());
    EXPECT_FLOAT_EQ(heal().size(), 1.2f);
    EXPECT_FLOAT_EQ(heal().feather(), 33);
    EXPECT_FLOAT_EQ(heal().opacity(), 78);
    EXPECT_EQ(cell->borrow()->edit.spots[0], before);
    EXPECT_EQ(cell->borrow()->history->steps().size(), steps);

    // A value the user picks still reaches the spot.
    heal().set_feather(60);
    ASSERT_TRUE(settled());
    EXPECT_FLOAT_EQ(cell->borrow()->edit.spots[0].feather, 0.6f);
    // The radius is still the unrounded 0.01234, so picking a feather doesn't send the shown size
    // along.
    EXPECT_FLOAT_EQ(cell->borrow()->edit.spots[0].radius, before.radius);
}

// The crop panel's slider writes CropState.straighten, which the window hands to the editor; a
// quarter turn, Reset and Cancel push the crop's angle back through the same link while their
// handler holds the editor.
TEST_F(ToolPanelsInTheWindow, StraightenThenTurnResetAndCancel) {
    auto& crop = global<ui::globals::CropState>();
    crop.open_tool();
    ASSERT_TRUE(crop.tool_open());
    crop.choose_aspect(1);
    // Writes the property as the slider does, so the value reaches the edit through the window's
    // link and not by a direct call of the handler.
    crop.write_straighten(23.7f);
    ASSERT_TRUE(settled());
    EXPECT_FLOAT_EQ(cell->borrow()->edit.crop.straighten, 23.7f);
    crop.rotate_quarter(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(cell->borrow()->edit.crop.quarter, 1);
    EXPECT_FLOAT_EQ(crop.straighten(), cell->borrow()->edit.crop.straighten);
    crop.reset();
    ASSERT_TRUE(settled());
    EXPECT_EQ(crop.straighten(), 0);
    crop.write_straighten(-12.5f);
    ASSERT_TRUE(settled());
    EXPECT_FLOAT_EQ(cell->borrow()->edit.crop.straighten, -12.5f);
    crop.cancel();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(crop.tool_open());
    // The tool was opened on a photo without straightening, so Cancel gives 0 and drops both 23.7
    // and -12.5.
    EXPECT_EQ(cell->borrow()->edit.crop.straighten, 0);
    EXPECT_EQ(crop.straighten(), 0);
}

}  // namespace
}  // namespace vantrel::editor::test_fixture
