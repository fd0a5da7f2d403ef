#pragma once
// Spot removal in HealState: the tool, the list, the selection and the canvas marks.
#include "app/editor/editor.hpp"
#include "app/editor/heal/spot_actions.hpp"
#include "app/editor/view/overlay_paths.hpp"

namespace vantrel::ui::globals {
class HealState;
}

namespace vantrel::editor::heal {

void push_heal(Editor& editor, ui::MainWindowRoot& window);
// The spot list and the canvas marks for the frame's view: the label rows only when they
// changed, the marks and arrows every time; leaving the tool empties them once.
void push_spot_marks(Editor& editor, ui::globals::HealState& state, const view::OverlayFrame& frame);
// The selected spot's settings into the tool's settings.
void push_heal_brush(Editor& editor, ui::MainWindowRoot& window);
SpotSettings read_heal_settings(ui::MainWindowRoot& window);
// Finds sources on the open photo as it is rendered now.
SourceFinder source_finder(Editor& editor);

}  // namespace vantrel::editor::heal
