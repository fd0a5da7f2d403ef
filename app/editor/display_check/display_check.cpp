/*
 * Runs a timed script on the settings window and then quits the program. Starting it queues all
 * step timers and the end timer at once; each step changes the settings and queues its own
 * capture, which here only logs the file name. Steps and captures look up the window afresh and do
 * nothing if it is gone.
 */
#include "app/editor/display_check/display_check.hpp"

#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <QCoreApplication>

#include <system_error>
#include <thread>

namespace vantrel::editor::display_check {

namespace {

// The prologue of every step: on the UI thread with the window alive; the borrow ends before
// the settings callbacks run, since their handlers borrow again.
QPointer<ui::MainWindowRoot> window_of(const std::shared_ptr<EditorCell>& cell) {
    // The borrow lasts until this function returns; the caller gets only a QPointer, which turns
    // null when the window is destroyed.
    auto editor = cell->borrow();
    if (std::this_thread::get_id() != editor->ui_thread) return nullptr;
    return editor->window;
}

}  // namespace

void start(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Each delay counts from the start, not from the step before. The timers hold the cell weakly,
    // so a pending step doesn't keep the editor alive.
    for (const Step& s : kScript)
        ui_timers().once(s.delay, [weak = std::weak_ptr<EditorCell>(cell), folder, s] {
            if (auto cell = weak.lock()) step(cell, folder, s);
        });
    // Needs no cell, so the program quits even if the editor has gone.
    ui_timers().once(kEnd, [] { finish(); });
}

void step(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder, const Step& s) {
    const auto window = window_of(cell);
    if (!window) return;
    auto& settings = ui::globals::UiGlobals::of(*window).get<ui::globals::SettingsState>();
    if (s.dialog) {
        base::log::info(kTarget, "Display check: dialog switches to {}", s.space == 1 ? "Display P3" : "sRGB");
        settings.set_settings_page(0);
        settings.set_settings_open(true);
        settings.set_export_space(1);
        settings.export_options_changed();
        settings.set_choice(QStringLiteral("display.space"), s.space);
    } else {
        base::log::info(kTarget, "Display check: dialog closed");
        settings.set_settings_open(false);
    }
    // Waits 1.5 seconds after the change: the first step at 8 seconds captures at 9.5, the last at
    // 17 captures at 18.5, before the end at 20.
    ui_timers().once(kCaptureAfter, [weak = std::weak_ptr<EditorCell>(cell), folder, name = std::string(s.name)] {
        if (auto cell = weak.lock()) capture(cell, folder, name);
    });
}

// Capturing the window needs a platform that offers it; this one only names the file.
void capture(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder, std::string_view name) {
    // Checked again because the window may have closed since the step ran.
    if (!window_of(cell)) return;
    const auto path = folder / (std::string(name) + ".png");
    base::log::warn(kTarget, "Display check: capturing {} is not available on this system", path.string());
}

void finish() {
    base::log::info(kTarget, "Display check done");
    QCoreApplication::quit();
}

}  // namespace vantrel::editor::display_check
