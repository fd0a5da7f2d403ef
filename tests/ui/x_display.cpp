/*
 * Talks to the X server over one xcb connection, which the constructor opens and the destructor
 * closes. Queries send a request, wait for its reply and hold it in a unique_ptr that calls free,
 * because xcb leaves replies to the caller to release; a missing reply becomes a null image,
 * nullopt or 0. Input, resize and close requests have no reply to wait for, so they flush xcb's
 * output buffer themselves. Those methods do not test ok(), so callers must do it first. Window
 * ids for the other methods come from find_window, key codes from key_code.
 */
#include "ui/x_display.hpp"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantrel::tests {

struct XDisplay::State {
    xcb_connection_t* connection = nullptr;
    // Points into the setup data owned by the connection: never freed here, and valid only until
    // the disconnect. It stays null when connecting fails.
    xcb_screen_t* screen = nullptr;
};

namespace {

// The 0 is only_if_exists, so the server creates an unknown atom instead of answering none.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string text_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    // Offset and length count 4-byte units, so at most 4096 bytes of the value are read. An absent
    // property has length 0 and gives an empty string.
    auto cookie = xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply) return {};
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length));
}

}  // namespace

XDisplay::XDisplay() : state_(new State) {
    int screen_number = 0;
    state_->connection = xcb_connect(nullptr, &screen_number);
    // xcb_connect returns an error object rather than null on failure. It must still be
    // disconnected, so the pointer stays in state_ for the destructor.
    if (xcb_connection_has_error(state_->connection)) return;
    auto it = xcb_setup_roots_iterator(xcb_get_setup(state_->connection));
    // Screens can only be reached by stepping through the list: display ":0.1" gives screen_number
    // 1, one step past the first.
    for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
    state_->screen = it.data;
}

XDisplay::~XDisplay() {
    if (state_->connection) xcb_disconnect(state_->connection);
    delete state_;
}

// Asks the connection each time, since it can also break after a successful start.
bool XDisplay::ok() const { return state_->screen && !xcb_connection_has_error(state_->connection); }

QImage XDisplay::screenshot() {
    if (!ok()) return {};
    const auto* s = state_->screen;
    auto cookie = xcb_get_image(state_->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, 0, 0, s->width_in_pixels,
                                s->height_in_pixels, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(state_->connection, cookie, nullptr), &std::free);
    if (!reply || reply->depth != 24) return {};
    // 24-bit depth comes as 32 bits per pixel, blue first on little-endian: QImage's RGB32.
    QImage image(xcb_get_image_data(reply.get()), s->width_in_pixels, s->height_in_pixels, QImage::Format_RGB32);
    // The QImage above only wraps the reply's buffer, which is freed on return; copy() gives the
    // caller its own pixels.
    return image.copy();
}

QImage XDisplay::window_pixels(std::uint32_t window) {
    if (!ok()) return {};
    // The image request needs the window's size, and one reaching outside the window fails, so the
    // geometry is fetched first.
    auto geometry_cookie = xcb_get_geometry(state_->connection, window);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(state_->connection, geometry_cookie, nullptr), &std::free);
    if (!geometry) return {};
    auto cookie = xcb_get_image(state_->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                geometry->height, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(state_->connection, cookie, nullptr), &std::free);
    if (!reply || (reply->depth != 24 && reply->depth != 32)) return {};
    QImage image(xcb_get_image_data(reply.get()), geometry->width, geometry->height,
                 reply->depth == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image.copy();
}

std::optional<std::uint32_t> XDisplay::find_window(const std::string& name) {
    if (!ok()) return std::nullopt;
    xcb_connection_t* c = state_->connection;
    const xcb_atom_t net_name = atom(c, "_NET_WM_NAME");
    auto cookie = xcb_query_tree(c, state_->screen->root);
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(xcb_query_tree_reply(c, cookie, nullptr),
                                                                       &std::free);
    if (!tree) return std::nullopt;
    // Direct children of the root, bottom of the stack first: of several windows with the same
    // name, the lowest one is returned.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes_cookie = xcb_get_window_attributes(c, children[i]);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, attributes_cookie, nullptr), &std::free);
        // A window may be destroyed after the tree was read; its attributes reply is then missing
        // and it is skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (text_property(c, children[i], net_name) == name || text_property(c, children[i], XCB_ATOM_WM_NAME) == name)
            return children[i];
    }
    return std::nullopt;
}

void XDisplay::request_close(std::uint32_t window) {
    xcb_connection_t* c = state_->connection;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void XDisplay::resize_window(std::uint32_t window, std::uint32_t width, std::uint32_t height) {
    // Values must follow the order of the mask's bits, lowest first: width, then height.
    const std::uint32_t size[] = {width, height};
    xcb_configure_window(state_->connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(state_->connection);
}

std::optional<std::uint8_t> XDisplay::key_code(std::uint32_t key_symbol) {
    if (!ok()) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(state_->connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(state_->connection, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(state_->connection, cookie, nullptr), &std::free);
    if (!reply || reply->keysyms_per_keycode == 0) return std::nullopt;
    // The table holds keysyms_per_keycode symbols for each code, the unmodified one first. With 7
    // per code and first 8, a match at index 301 is i = 43, key code 51. The lowest matching code
    // wins.
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    for (int i = 0; i < count; ++i)
        if (symbols[i * reply->keysyms_per_keycode] == key_symbol) return static_cast<std::uint8_t>(first + i);
    return std::nullopt;
}

void XDisplay::press_key(std::uint8_t key_code) {
    // XCB_CURRENT_TIME means no delay here. The key stays down on the server until release_key.
    xcb_test_fake_input(state_->connection, XCB_KEY_PRESS, key_code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(state_->connection);
}

void XDisplay::release_key(std::uint8_t key_code) {
    xcb_test_fake_input(state_->connection, XCB_KEY_RELEASE, key_code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(state_->connection);
}

void XDisplay::set_auto_repeat(bool on) {
    const std::uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
    // Without a key in the value mask the mode applies to the whole keyboard, for every client of
    // the server.
    xcb_change_keyboard_control(state_->connection, XCB_KB_AUTO_REPEAT_MODE, &mode);
    xcb_flush(state_->connection);
}

void XDisplay::move_pointer(int x, int y) {
    // Detail 0 makes the coordinates absolute within the given root window; 1 would make them
    // relative.
    xcb_test_fake_input(state_->connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, state_->screen->root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_flush(state_->connection);
}

void XDisplay::press_button(std::uint8_t button) {
    xcb_test_fake_input(state_->connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(state_->connection);
}

void XDisplay::release_button(std::uint8_t button) {
    xcb_test_fake_input(state_->connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(state_->connection);
}

// A mask of 0x0501 gives 0x05, buttons 1 and 3; the low byte holds modifier keys and is shifted
// out. 0 means no button held or a failed query.
std::uint8_t XDisplay::held_buttons() {
    if (!ok()) return 0;
    auto cookie = xcb_query_pointer(state_->connection, state_->screen->root);
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(state_->connection, cookie, nullptr), &std::free);
    // The mask's button bits start at Button1Mask (1 << 8).
    return reply ? static_cast<std::uint8_t>((reply->mask >> 8) & 0x1f) : 0;
}

}  // namespace vantrel::tests
