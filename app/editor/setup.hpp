#pragma once
// The editor's state and its set-up at the end of start-up. The state lives on the UI thread
// and owns the settings record from then on.
#include "app/settings/settings.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "engine/context.hpp"

#include <QPointer>

#include <filesystem>
#include <memory>
#include <optional>

namespace vantrel::editor {

// What start-up hands to the editor wiring.
struct LaunchOptions {
    // The photo or folder from the command line, unchanged.
    std::optional<std::filesystem::path> path;
    bool open_catalog = true;
    bool self_update = true;
    bool restore_last_session = true;

    // The three flags are on exactly when display-check mode is off.
    static LaunchOptions make(std::optional<std::filesystem::path> path, bool display_check);
};

struct Editor {
    QPointer<ui::MainWindowRoot> window;
    irisel::GpuContext gpu;
    settings::Settings settings;
    LaunchOptions launch;
    // A catalog was opened (the shutdown flushes it).
    bool catalog_open = false;
};

// Builds the editor state on the UI thread. Gives the settings a device identifier when they
// have none and saves them; in display-check mode switches saving off first.
std::unique_ptr<Editor> setup(ui::MainWindowRoot& window, irisel::GpuContext gpu, settings::Settings settings,
                              LaunchOptions launch, bool display_check);

// Commits the open photo's edit when it changed.
void save_open_edit(Editor& editor);

}  // namespace vantrel::editor
