#pragma once
// The notice over a RAW photo shown with another RAW engine than the one its look was made with.
#include "app/ui/window/main_window_root.hpp"
#include "records/edit/edit.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::editor {

using vantrel_core::edit::RawEngine;

// "Apple" or "VANTReL", as the editor's texts name the engines.
std::string_view raw_engine_name(RawEngine engine);

// Empty unless the stored edit names an engine other than the one that decoded the photo (none:
// the photo isn't RAW). `plugin_available`: the program's own RAW plug-in is loaded.
std::string raw_engine_notice_text(std::optional<RawEngine> used, const std::optional<vantrel_core::edit::Edit>& stored,
                                   bool plugin_available);

// Writes the notice into `EditorState.raw_engine_notice`.
void push_raw_engine_notice(std::optional<RawEngine> used, ui::MainWindowRoot& window,
                            const std::optional<vantrel_core::edit::Edit>& stored);

}  // namespace vantrel::editor
