/*
 * Decides from the environment whether an X connection is needed and, if so, tries until one is up
 * or the time is over. The open connection passes to the caller in a DisplayHold, the one owner
 * that closes it.
 */
#include "app/startup/display_probe.hpp"

#include <xcb/xcb.h>

#include <thread>
#include <utility>

namespace vantrel::startup {

DisplayHold& DisplayHold::operator=(DisplayHold&& other) noexcept {
    if (this != &other) {
        // The connection held so far is closed first; overwriting the pointer would leave it open.
        release();
        connection_ = std::exchange(other.connection_, nullptr);
    }
    return *this;
}

void DisplayHold::release() {
    // The pointer is cleared as it is handed on, so a second release(), or the destructor after
    // one, does nothing.
    if (connection_) xcb_disconnect(std::exchange(connection_, nullptr));
}

std::string unreachable_display_text(const Environment& env) {
    const auto wayland = env.get("WAYLAND_DISPLAY").value_or("");
    // The display named is the one that would be tried: DISPLAY when xcb is asked for or
    // WAYLAND_DISPLAY is unset or empty, otherwise the Wayland one.
    const bool x = env.get("QT_QPA_PLATFORM").value_or("").starts_with("xcb") || wayland.empty();
    return "can't connect to the display " + (x ? env.get("DISPLAY").value_or("") : wayland);
}

std::expected<DisplayHold, std::string> probe_display(const Environment& env, std::chrono::milliseconds retry_for) {
    const std::string platform = env.get("QT_QPA_PLATFORM").value_or("");
    // Compared by prefix, because options may follow the platform's name after a colon.
    if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return DisplayHold();
    const auto wayland = env.get("WAYLAND_DISPLAY");
    if (wayland && !wayland->empty() && !platform.starts_with("xcb")) return DisplayHold();
    const auto display = env.get("DISPLAY");
    if (!display || display->empty())
        return std::unexpected(std::string("no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"));
    const auto give_up = std::chrono::steady_clock::now() + retry_for;
    for (;;) {
        xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
        // xcb_connect returns an object even when it fails, so the error has to be asked for; a
        // failed one still needs xcb_disconnect to free it.
        if (connection && xcb_connection_has_error(connection) == 0) return DisplayHold(connection);
        if (connection) xcb_disconnect(connection);
        // Checked after the try, so a retry time of zero still makes one attempt.
        if (std::chrono::steady_clock::now() >= give_up) return std::unexpected(unreachable_display_text(env));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace vantrel::startup
