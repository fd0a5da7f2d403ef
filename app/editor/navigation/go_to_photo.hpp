#pragma once
// Opening one photo straight in the editor (a path from the command line or another start).
#include "app/editor/editor.hpp"

#include <filesystem>
#include <memory>

namespace vantrel::editor::navigation {

// Takes the cell: call it with no borrow held.
void go_to_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path path);

}  // namespace vantrel::editor::navigation
