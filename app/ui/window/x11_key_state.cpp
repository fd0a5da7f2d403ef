/*
 * Fetches the X server's key bitmap over the toolkit's own connection, waiting for the reply, and
 * tests one bit.
 */
#include "app/ui/window/x11_key_state.hpp"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace vantrel::ui::window {

bool x11_key_still_down(std::uint32_t key_code) {
    // The bitmap has 32 bytes, so a code above 255 would index past its end.
    if (key_code == 0 || key_code > 255) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap) return false;
    // Key code 38 is byte 4, bit 6.
    return (keymap->keys[key_code / 8] >> (key_code % 8)) & 1;
}

}  // namespace vantrel::ui::window
