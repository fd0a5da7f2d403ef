/*
 * Builds the edit to render as a fresh copy on each call, so neither a hovered preset nor the
 * default look gets written into the editor's own edit.
 */
#include "app/editor/edits/current_edit.hpp"

#include "core/look/stage_parameters.hpp"

namespace vantrel::editor {

vantrel_core::edit::Edit current_edit(const Editor& editor) {
    if (!editor.tool_active) {
        // A preview index past the end of the presets leaves the edit's own preset in place.
        vantrel_core::edit::Edit shown = editor.edit;
        // The presets picker's preview renders under the hovered preset's look.
        if (editor.preset_preview && editor.looks && *editor.preset_preview < editor.looks->presets.size())
            shown.preset = editor.looks->presets[*editor.preset_preview].name;
        return shown;
    }
    vantrel_core::edit::Edit before = vantrel_core::edit::Edit::defaults();
    before.crop = editor.edit.crop;
    before.develop.white_reference = editor.edit.develop.white_reference;
    before.rating = editor.edit.rating;
    before.flag = editor.edit.flag;
    before.raw_engine = editor.edit.raw_engine;
    return before;
}

}  // namespace vantrel::editor
