#pragma once
// The catalog page of the settings: its summary and last-backup lines, and the back-up, restore
// and import actions. The work runs on the edit-store thread; the outcomes come back through the
// hand-over and end in a refresh of the page.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/catalog_page/catalog_jobs.hpp"
#include "app/editor/editor.hpp"
#include "app/platform/platform.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace vantrel::editor::catalog_page {

// The edits file a photo folder keeps beside its photos.
inline constexpr std::string_view kFolderEditsFile = ".vantrel";

// Without a store: "Edits are not being saved."; otherwise the count job, whose outcome fills
// the lines.
void refresh(Editor& editor, ui::MainWindowRoot& window);
void refresh(const std::shared_ptr<EditorCell>& cell);
void on_counted(ui::MainWindowRoot& window, const std::optional<Counted>& counted);

// The save dialog with "VANTReL edits {today}.vrlcatalog"; a chosen path goes to back_up_to.
void pick_backup_dialog(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform);
void back_up_to(const std::shared_ptr<EditorCell>& cell, std::filesystem::path destination);

// The file dialog "Restore edits from a backup"; a chosen file goes to restore_from.
void pick_backup(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform);
void restore_from(const std::shared_ptr<EditorCell>& cell, std::filesystem::path backup, RestoreStep step = nullptr);

// 1: a folder, whose edits file is imported; 0: a chosen catalog or edits file.
void pick_import(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform, bool from_folder);
// With `must_exist`, a path that isn't there gets the "No edits in that folder" notice and no job.
void import_edits_from_folder(const std::shared_ptr<EditorCell>& cell, std::filesystem::path file, bool must_exist);

void install_back_up(const callbacks::Wiring& wiring);
void install_restore(const callbacks::Wiring& wiring);
void install_restore_cloud(const callbacks::Wiring& wiring);
void install_import(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::catalog_page
