/*
 * Makes the main window through the engine, then sets it up in one pass: fixed starting flags,
 * parsed shortcuts, chrome handlers, event hook, frame counter and display-space flag. The
 * shortcuts go to the engine's shared WindowState, while the handlers, hook and counter attach to
 * the window itself.
 */
#include "app/window/create_main_window.hpp"

#include "app/keymap/bindings.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/window_state.hpp"
#include "app/ui/main_window.hpp"
#include "app/window/chrome.hpp"
#include "app/window/frame_rate.hpp"
#include "app/window/keymap_install.hpp"
#include "app/window/window_events.hpp"

namespace vantrel::window {

std::expected<ui::MainWindowRoot*, std::string> create_main_window(QQmlEngine& engine, bool display_p3) {
    auto made = ui::make_main_window(engine);
    // Returning before any setup leaves no handler, hook or timer behind for a window that was
    // never made.
    if (!made) return made;
    ui::MainWindowRoot& window = **made;
    auto& globals = ui::globals::UiGlobals::of(engine);

    window.set_use_system_frame(false);
    window.set_show_status_bar(false);
    window.set_development_build(false);
    window.set_wide_layout(false);
    keymap::install(globals.get<ui::globals::WindowState>(), keymap::parse_bindings());
    window.set_use_menu_bar(false);
    install_chrome_handlers(window, desktop_shell());
    install_window_event_hook(window);
    start_frame_rate_counter(window);
    ui::globals::PlatformState::set_flag(window, display_p3);
    platform::desktop::platform().register_with_desktop();
    return &window;
}

}  // namespace vantrel::window
