#include "app/editor/edits/current_edit.hpp"

namespace vantrel::editor {

vantrel_core::edit::Edit current_edit(const Editor& editor) {
    if (!editor.tool_active) return editor.edit;
    vantrel_core::edit::Edit before = vantrel_core::edit::Edit::defaults();
    before.crop = editor.edit.crop;
    before.develop.white_reference = editor.edit.develop.white_reference;
    before.rating = editor.edit.rating;
    before.flag = editor.edit.flag;
    before.raw_engine = editor.edit.raw_engine;
    return before;
}

}  // namespace vantrel::editor
