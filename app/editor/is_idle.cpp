/*
 * Answers from the window's activity text, and reads the window only on the UI thread.
 */
#include "app/editor/is_idle.hpp"

#include <thread>

namespace vantrel::editor {

bool is_idle(const Editor& editor) {
    if (std::this_thread::get_id() != editor.ui_thread || !editor.window) return false;
    return editor.window->activity_text().isEmpty();
}

}  // namespace vantrel::editor
