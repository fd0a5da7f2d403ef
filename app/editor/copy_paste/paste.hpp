#pragma once
// Pasting the copied settings: onto the open photo in the editor, onto other photos through the
// edit store thread, and the report of what was pasted.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "base/error.hpp"
#include "store/catalog/store.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::editor::copy_paste {

inline constexpr std::string_view kTarget = "vantrel::editor::copy_paste";
// What a paste says while nothing has been copied.
inline constexpr const char* kNothingCopied = "Nothing to paste: copy the settings of a photo first";

// The copied groups of `source` onto a copy of `target`, in the set's order.
vantrel_core::edit::Edit pasted(const vantrel_core::edit::Edit& target, const CopiedSettings& copied);
// The catalog's paste tools for a copied set: its groups and a "Paste settings" step.
vantrel_store::catalog::PasteTools paste_tools(std::vector<settings::CopyGroup> groups);

// "Pasted the settings of {} onto {}" for one photo (`first`), "… onto {} photos" for several.
std::string pasted_message(const std::string& source_name, std::size_t count, const std::filesystem::path& first);

// One stored target's outcome: nothing on success.
struct PasteOutcome {
    std::filesystem::path path;
    std::optional<base::Error> error;
};

// Pastes the clipboard onto the open photo (when the editor is idle) and the other targets.
// True when a frame is wanted for the open photo.
bool paste(Editor& editor, ui::MainWindowRoot& window);
// Back on the UI thread: one notice for every failure, else the message; the pasted photos'
// thumbnails are made again.
void on_pasted(Editor& editor, ui::MainWindowRoot& window, const std::vector<PasteOutcome>& outcomes,
               const std::string& message);

void install_paste(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::copy_paste
