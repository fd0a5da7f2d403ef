#include "app/startup/display_probe.hpp"

#include <xcb/xcb.h>

namespace vantrel::startup {

std::expected<void, std::string> probe_display(const Environment& env) {
    const std::string platform = env.get("QT_QPA_PLATFORM").value_or("");
    if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return {};
    const auto wayland = env.get("WAYLAND_DISPLAY");
    if (wayland && !wayland->empty() && !platform.starts_with("xcb")) return {};
    const auto display = env.get("DISPLAY");
    if (!display || display->empty())
        return std::unexpected(std::string("no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"));
    xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    if (!ok) return std::unexpected("can't connect to the display " + *display);
    return {};
}

}  // namespace vantrel::startup
