#pragma once
// The settings window's other handlers: a row's action (clear the thumbnail cache, reset the
// hidden warnings), the window's opening (with the display-space offer), the crash-report
// question's answer, the logs folder, and the installers of every settings callback.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"

#include <memory>
#include <string_view>

namespace vantrel::editor::settings_page {

void on_row_action(const std::shared_ptr<EditorCell>& cell, std::string_view key);
// Runs on the UI thread once the cache-clearing thread is done: the rows show the empty cache.
void on_cache_cleared(const std::shared_ptr<EditorCell>& cell);
void on_settings_opened(const std::shared_ptr<EditorCell>& cell);
void on_crash_reports_answer(const std::shared_ptr<EditorCell>& cell, bool send);
void open_logs_folder();

void install_set_switch(const callbacks::Wiring& wiring);
void install_set_choice(const callbacks::Wiring& wiring);
void install_row_action(const callbacks::Wiring& wiring);
void install_refresh_rows(const callbacks::Wiring& wiring);
void install_settings_opened(const callbacks::Wiring& wiring);
void install_crash_reports_answer(const callbacks::Wiring& wiring);
void install_open_logs_folder(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::settings_page
