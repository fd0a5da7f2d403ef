#pragma once
// Ejecting a memory card or another removable volume: what still uses it is asked about or
// stopped first, then the desktop's eject runs on its own thread and the library follows.
#include "app/editor/editor.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::editor::eject {

inline constexpr std::string_view kTarget = "vantrel::editor::eject";

// Ejects at once when nothing uses a memory card; else asks first (always for other volumes).
void request_eject(const std::shared_ptr<EditorCell>& cell, std::filesystem::path volume);
// The prompt's answer.
void answer_eject(const std::shared_ptr<EditorCell>& cell, bool eject);
void start_eject(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& volume);
// The same with the editor already borrowed (the end of an import or a batch export).
void start_eject(Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& volume);
// Starts the eject that waited for an import or a batch export, once neither runs.
void start_waiting_eject(Editor& editor, ui::MainWindowRoot& window);
// The question still up says what uses the volume now: an import or an export that ended while
// it waited for its answer is no longer among its reasons.
void follow_users(Editor& editor, ui::MainWindowRoot& window);

struct EjectResult {
    std::filesystem::path volume;
    std::string label;
    std::optional<std::string> error;
};
// Body of the eject thread.
void eject_job(std::filesystem::path volume, std::string label);
void on_ejected(Editor& editor, ui::MainWindowRoot& window, const EjectResult& result);

}  // namespace vantrel::editor::eject
