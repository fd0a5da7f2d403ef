/*
 * Turns the state at exit into a session record: one overload decides from plain values, the other
 * gathers those values from the editor and its library.
 */
#include "app/editor/last_session.hpp"

#include "app/library/model/library.hpp"

namespace vantrel::editor {

std::optional<settings::LastSession> session_at_exit(const std::optional<std::filesystem::path>& folder,
                                                     const std::optional<std::filesystem::path>& open_photo,
                                                     bool editor_showing,
                                                     const std::optional<std::filesystem::path>& current) {
    if (!folder) return std::nullopt;
    const bool editing = open_photo && editor_showing;
    // With a photo open but the library showing, editing is false and the library's current photo
    // is kept, which may be none.
    return settings::LastSession{*folder, editing ? open_photo : current, editing};
}

std::optional<settings::LastSession> session_at_exit(const Editor& editor, bool editor_showing) {
    if (!editor.library) return std::nullopt;
    return session_at_exit(editor.library->folder, editor.file, editor_showing, editor.library->current_path());
}

}  // namespace vantrel::editor
