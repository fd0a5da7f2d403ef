// The crop panel's texts, a spot's brush values and Show Original without a photo, on the real UI
// globals.
#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/heal/push_heal.hpp"
#include "app/editor/tools/tool_panels.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

namespace editor_test {
namespace {

namespace editor = vantrel::editor;

// Changes the editor's state directly, calls the push functions that carry it to the UI globals,
// and reads the globals back. No photo is opened: the crop and spot tests write just the fields
// that their push function needs, and the last test relies on there being no photo.
class ToolPanels : public WindowFixture {};

TEST_F(ToolPanels, TheCropPanelSaysWhetherTheCropCutsAnything) {
    struct Case {
        std::string name;
        vantrel_core::edit::Rect rect;
        std::uint8_t quarter;
        float straighten;
        bool set;
        QString label;
    };
    // The flag compares exact values while the label rounds: 0.4 off the left leaves 5999.6, still
    // shown as 6000, yet the crop counts as set. A quarter turn doesn't swap the label's sides. In
    // the last case 2999.5 gives 3000 and 2000.5 gives 2001, where rounding halves to even would
    // give 2000.
    const Case cases[] = {
        {"the whole photo", {0, 0, 6000, 4000}, 0, 0, false, "6000 × 4000 px"},
        {"a fraction off the left", {0.4f, 0, 6000, 4000}, 0, 0, true, "6000 × 4000 px"},
        {"a quarter turn", {0, 0, 6000, 4000}, 1, 0, true, "6000 × 4000 px"},
        {"straightened", {0, 0, 6000, 4000}, 0, 0.5f, true, "6000 × 4000 px"},
        {"halves round away from zero", {0.5f, 0, 3000, 2000.5f}, 0, 0, true, "3000 × 2001 px"},
    };
    auto& state = global<ui::globals::CropState>();
    for (const auto& c : cases) {
        {
            // The block gives the editor back before push_crop borrows it again.
            auto e = cell->borrow_mut();
            e->edit.crop.image = {6000, 4000};
            e->edit.crop.rect = c.rect;
            e->edit.crop.quarter = c.quarter;
            e->edit.crop.straighten = c.straighten;
        }
        editor::crop::push_crop(*cell->borrow_mut(), *window);
        EXPECT_EQ(state.crop_set(), c.set) << c.name;
        EXPECT_EQ(state.size_label(), c.label) << c.name;
    }
}

TEST_F(ToolPanels, ASpotsBrushValuesInPanelUnits) {
    {
        auto e = cell->borrow_mut();
        e->edit.spots.resize(2);
        e->edit.spots[1].radius = 0.0523f;
        e->edit.spots[1].feather = 0.333f;
        e->edit.spots[1].opacity = 0.806f;
        e->edit.spots[1].mode = vantrel_core::edit::HealMode::Clone;
        e->selected_spot = 1;
    }
    editor::heal::push_heal_brush(*cell->borrow_mut(), *window);
    auto& heal = global<ui::globals::HealState>();
    // The radius is shown in hundredths with one decimal, 0.0523 as 5.2; feather and opacity are
    // whole percents, so 0.806 gives 81.
    EXPECT_FLOAT_EQ(heal.size(), 5.2f);
    EXPECT_EQ(heal.feather(), 33);
    EXPECT_EQ(heal.opacity(), 81);
    EXPECT_EQ(heal.mode(), 1);
    // A selection past the list writes nothing.
    cell->borrow_mut()->selected_spot = 2;
    // The 1 is a mark: with two spots, index 2 is just past the end, and a push that wrote
    // anything would replace it.
    heal.set_size(1);
    editor::heal::push_heal_brush(*cell->borrow_mut(), *window);
    EXPECT_EQ(heal.size(), 1);
}

TEST_F(ToolPanels, ShowOriginalWithoutAPhotoChangesNothing) {
    editor::set_show_original(*cell->borrow_mut(), *window, true);
    EXPECT_FALSE(cell->borrow()->tool_active);
    EXPECT_FALSE(global<ui::globals::EditorState>().show_original());
    EXPECT_EQ(window->activity_text(), QString());
}

}  // namespace
}  // namespace editor_test
