#include "app/editor/editor.hpp"

namespace vantrel::editor {
namespace {

thread_local std::shared_ptr<EditorCell> slot;
// Reading the slot while it is written is a broken invariant.
thread_local bool slot_writing = false;

}  // namespace

std::shared_ptr<EditorCell> current_editor() {
    if (slot_writing) broken_invariant("the current-editor slot is being written");
    return slot;
}

void set_current_editor(std::shared_ptr<EditorCell> cell) {
    if (slot_writing) broken_invariant("the current-editor slot is being written");
    slot_writing = true;
    auto previous = std::exchange(slot, std::move(cell));
    slot_writing = false;
    // Released outside the write: its destructor may look at the slot.
    previous.reset();
}

}  // namespace vantrel::editor
