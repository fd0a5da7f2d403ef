// Moving within the open photo's history: the guard, undo and redo at the ends, the row order of
// jumps, marks kept across steps and clearing.
#include "app/editor/history/history_actions.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/viewport_state.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

namespace editor_test {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::EditHistory;
using vantrel_core::edit::Step;
namespace history = vantrel::editor::history;

// Everything else stays at its default, so steps differ in exposure alone and a test can tell from
// that value which step was applied.
Edit with_exposure(float ev) {
    Edit edit = Edit::defaults();
    edit.develop.exposure = ev;
    return edit;
}

class HistoryMoves : public WindowFixture {
protected:
    // Steps with exposure 0, 1, …, n − 1; the last one current and open.
    void make_steps(int n) {
        auto editor = cell->borrow_mut();
        // Step times start at 1: make_steps(3) gives times 1, 2, 3 with exposures 0, 1, 2 and
        // leaves index 2 current.
        EditHistory h(Step{1, "Opened", with_exposure(0), std::nullopt});
        for (int i = 1; i < n; ++i) h.push(Step{1 + i, "Exposure", with_exposure(static_cast<float>(i)), std::nullopt});
        editor->history = std::move(h);
        // The open edit must equal the current step; otherwise the first undo would record the
        // difference as a step of its own and every index below would shift.
        editor->edit = editor->history->current_step().edit;
    }
    // The mutable borrow ends when this returns, so a test can call cell->borrow() again
    // afterwards.
    auto& editor() { return *cell->borrow_mut(); }
    // Counted from the oldest step, 0 being "Opened"; the rows passed to select_step count the
    // other way.
    std::size_t current() { return cell->borrow()->history->current(); }
};

TEST_F(HistoryMoves, UndoAtTheFirstAndRedoAtTheLastChangeNothing) {
    make_steps(3);
    EXPECT_FALSE(history::redo(editor(), *window));
    EXPECT_EQ(current(), 2u);
    EXPECT_TRUE(history::undo(editor(), *window));
    EXPECT_TRUE(history::undo(editor(), *window));
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0);
    EXPECT_EQ(global<ui::globals::DevelopState>().exposure(), 0);
    // The revision shows that a refused undo leaves the history itself untouched, which the
    // current index alone would not prove.
    const auto revision = cell->borrow()->history->revision();
    EXPECT_FALSE(history::undo(editor(), *window));
    EXPECT_EQ(cell->borrow()->history->revision(), revision);
    EXPECT_TRUE(history::redo(editor(), *window));
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 1);
    // The redo went from index 0 to 1 of three steps, so index 2 is still ahead.
    EXPECT_TRUE(global<ui::globals::HistoryState>().can_redo());
}

TEST_F(HistoryMoves, RowZeroIsTheNewestStep) {
    make_steps(5);
    // A row is the step count minus one minus the index: with five steps, row 4 is index 0 and row
    // 0 is index 4.
    EXPECT_TRUE(history::select_step(editor(), *window, 4));
    EXPECT_EQ(current(), 0u);
    EXPECT_EQ(global<ui::globals::HistoryState>().current_step(), 4);
    EXPECT_TRUE(history::select_step(editor(), *window, 0));
    EXPECT_EQ(current(), 4u);
    // Row 5 is one past the oldest step and -1 is no row; both are refused and the current step
    // stays.
    EXPECT_FALSE(history::select_step(editor(), *window, 5));
    EXPECT_FALSE(history::select_step(editor(), *window, -1));
    EXPECT_EQ(current(), 4u);
}

TEST_F(HistoryMoves, JumpToTheCurrentStepReappliesIt) {
    make_steps(2);
    // Only the panel's value changes here. The edit and its step still hold 1, so the jump has to
    // push 1 back to the panel without counting as a change of the history.
    global<ui::globals::DevelopState>().set_exposure(2.5f);  // shown, not yet read back
    const auto revision = cell->borrow()->history->revision();
    EXPECT_TRUE(history::select_step(editor(), *window, 0));
    EXPECT_EQ(cell->borrow()->history->revision(), revision);
    EXPECT_EQ(global<ui::globals::DevelopState>().exposure(), 1);
}

TEST_F(HistoryMoves, AnUnrecordedChangeBecomesAStepBeforeUndo) {
    make_steps(2);
    // No step holds this value yet. Undo first records it as a third step at index 2, then moves
    // to index 1, so exposure 3 stays in the history instead of being lost.
    editor().edit.develop.exposure = 3;
    EXPECT_TRUE(history::undo(editor(), *window));
    auto e = cell->borrow();
    ASSERT_EQ(e->history->steps().size(), 3u);
    EXPECT_EQ(e->history->current(), 1u);
    EXPECT_EQ(e->edit.develop.exposure, 1);
}

TEST_F(HistoryMoves, MarksStayAsTheyAreNow) {
    make_steps(2);
    {
        auto& e = editor();
        // The marks go onto the open edit alone, not onto the recorded steps. Undo must take the
        // develop values from the step it lands on and still keep these marks.
        for (auto* step : {&e.edit}) {
            step->rating = 4;
            step->flag = vantrel_core::edit::PhotoFlag::Pick;
        }
    }
    EXPECT_TRUE(history::undo(editor(), *window));
    auto e = cell->borrow();
    EXPECT_EQ(e->edit.develop.exposure, e->history->current_step().edit.develop.exposure);
    EXPECT_EQ(e->edit.rating, 4);
    EXPECT_EQ(e->edit.flag, vantrel_core::edit::PhotoFlag::Pick);
}

TEST_F(HistoryMoves, NothingMovesWhileTheUserInteracts) {
    make_steps(3);
    global<ui::globals::ViewportState>().set_interacting(true);
    EXPECT_FALSE(history::undo(editor(), *window));
    EXPECT_FALSE(history::select_step(editor(), *window, 2));
    EXPECT_EQ(current(), 2u);
    // Cleared first, so that the crop tool alone is what stops the next undo.
    global<ui::globals::ViewportState>().set_interacting(false);
    editor().tool = vantrel::editor::Tool::Crop;
    EXPECT_FALSE(history::undo(editor(), *window));
}

TEST_F(HistoryMoves, NothingMovesWhileAGestureIsHeldOrTheOriginalShows) {
    make_steps(3);
    // Each gesture is set alone and cleared before the next one, so every refusal has a single
    // cause.
    editor().masks.drag = vantrel::image_develop::masks::HandleDrag{};
    EXPECT_FALSE(history::undo(editor(), *window));
    editor().masks.drag.reset();
    // A brush stroke being painted, a shape being drawn.
    editor().masks.gesture = vantrel::image_develop::masks::Painting{};
    EXPECT_FALSE(history::undo(editor(), *window));
    editor().masks.gesture = vantrel::image_develop::masks::ShapeDrag{};
    EXPECT_FALSE(history::undo(editor(), *window));
    editor().masks.gesture = vantrel::image_develop::masks::GestureIdle{};
    // The heal tool stays chosen to the end, where undo works again: the spot gesture blocks it,
    // not the tool.
    editor().tool = vantrel::editor::Tool::Heal;
    editor().spot_gesture = vantrel::editor::SpotGesture{};
    EXPECT_FALSE(history::undo(editor(), *window));
    editor().spot_gesture.reset();
    window->set_activity_text(QStringLiteral("Displaying original"));
    // At the last step redo has nowhere to go anyway, so it is the undo that shows the block.
    EXPECT_FALSE(history::redo(editor(), *window) || history::undo(editor(), *window));
    EXPECT_EQ(current(), 2u);
    window->set_activity_text({});
    EXPECT_TRUE(history::undo(editor(), *window));
}

TEST_F(HistoryMoves, UndoingAStraightenTurnsTheViewAndAnExposureLeavesIt) {
    make_steps(2);
    {
        auto& e = editor();
        Edit turned = e.edit;
        turned.crop.straighten = 10;
        e.history->push(Step{9, "Straighten", turned, std::nullopt});
        e.edit = turned;
        // The view's rotation is in radians while the crop's straighten is in degrees: 10 degrees
        // are about 0.1745.
        e.rotation = 10 * 0.017453292f;
        e.view_changed = false;
    }
    EXPECT_TRUE(history::undo(editor(), *window));
    EXPECT_FLOAT_EQ(cell->borrow()->rotation, 0);
    EXPECT_TRUE(cell->borrow()->view_changed);
    EXPECT_EQ(global<ui::globals::CropState>().straighten(), 0);
    // Reset so the next check sees only the second undo, which goes between two steps with the
    // same crop.
    editor().view_changed = false;
    EXPECT_TRUE(history::undo(editor(), *window));  // exposure 1 → 0
    EXPECT_FALSE(cell->borrow()->view_changed);
    EXPECT_FLOAT_EQ(cell->borrow()->rotation, 0);
}

TEST_F(HistoryMoves, ClearKeepsTheCurrentStep) {
    make_steps(3);
    // Row 1 of three steps is index 1, so there is both an older and a newer step for clear to
    // drop.
    EXPECT_TRUE(history::select_step(editor(), *window, 1));
    history::clear(editor(), *window, 1234);
    auto e = cell->borrow();
    ASSERT_EQ(e->history->steps().size(), 1u);
    EXPECT_EQ(e->history->steps()[0].label, "History cleared");
    EXPECT_EQ(e->history->steps()[0].at, 1234);
    EXPECT_EQ(e->history->steps()[0].edit.develop.exposure, 1);
    EXPECT_EQ(global<ui::globals::HistoryState>().steps()->rows().size(), 1);
}

TEST_F(HistoryMoves, WithoutAPhotoNothingHappens) {
    EXPECT_FALSE(history::undo(editor(), *window));
    EXPECT_FALSE(history::redo(editor(), *window));
    EXPECT_FALSE(history::select_step(editor(), *window, 0));
    // Clearing must not create a history where there was none.
    history::clear(editor(), *window, 5);
    EXPECT_FALSE(cell->borrow()->history);
}

}  // namespace
}  // namespace editor_test
