#include "app/editor/edits/current_edit.hpp"

#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"

namespace vantrel::editor {

vantrel_core::edit::Edit current_edit(const Editor& editor) {
    if (!editor.tool_active) {
        // A preset under the pointer shows in place of the photo's own preset.
        if (!editor.preset_preview || !editor.looks || *editor.preset_preview >= editor.looks->presets.size())
            return editor.edit;
        vantrel_core::edit::Edit preview = editor.edit;
        preview.preset = editor.looks->presets[*editor.preset_preview].name;
        vantrel_core::look::refresh_preset_copy(preview, editor.looks->presets);
        return preview;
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
