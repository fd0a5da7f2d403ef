#pragma once
// The editor's set-up at the end of start-up: builds the `Editor`, puts it into its cell and the
// UI thread's current-editor slot, starts the catalog thread and fills the UI globals.
#include "app/editor/edits/commit.hpp"
#include "app/editor/editor.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "engine/context.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::editor {

// What start-up hands to the editor wiring.
struct LaunchOptions {
    // The photo or folder from the command line, unchanged.
    std::optional<std::filesystem::path> path;
    bool open_catalog = true;
    bool self_update = true;
    bool restore_last_session = true;
    // What the settings' load found wrong with their file: told once the window is up.
    std::optional<std::string> settings_problem;

    // The three flags are on exactly when display-check mode is off.
    static LaunchOptions make(std::optional<std::filesystem::path> path, bool display_check);
};

// Runs once on the UI thread before the window is shown. Gives the settings a device identifier
// when they have none and saves them; in display-check mode switches saving off first. The editor
// lives on in the current-editor slot (and in the handlers and timers it installs).
void setup(ui::MainWindowRoot& window, std::shared_ptr<irisel::GpuContext> gpu, settings::Settings settings,
           LaunchOptions launch, bool display_check);

}  // namespace vantrel::editor
