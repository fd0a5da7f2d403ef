#include "app/editor/navigation/go_to_photo.hpp"

#include "app/editor/load/open_photo.hpp"

namespace vantrel::editor::navigation {

void go_to_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path path) {
    load::open_photo(cell, std::move(path), std::nullopt, std::nullopt);
    auto editor = cell->borrow_mut();
    // The editor shows once the photo does; a failure keeps it, with the error in place.
    editor->enter_editor = true;
    editor->return_to_library = false;
}

}  // namespace vantrel::editor::navigation
