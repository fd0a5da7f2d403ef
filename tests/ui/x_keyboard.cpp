/*
 * Holds one X connection for the object's lifetime and sends fake key events over it. A caller
 * looks up a key code from a key symbol, then passes it to press and release, which queue a
 * request and flush it at once.
 */
#include "ui/x_keyboard.hpp"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace vantrel::tests {

struct XKeyboard::State {
    xcb_connection_t* connection = nullptr;
};

XKeyboard::XKeyboard() : state_(new State) { state_->connection = xcb_connect(nullptr, nullptr); }

XKeyboard::~XKeyboard() {
    if (state_->connection) xcb_disconnect(state_->connection);
    delete state_;
}

// xcb_connect reports failure through an error state on the connection it returns, so a null check
// alone would miss it.
bool XKeyboard::ok() const { return state_->connection && !xcb_connection_has_error(state_->connection); }

std::optional<std::uint8_t> XKeyboard::key_code(std::uint32_t key_symbol) {
    if (!ok()) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(state_->connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // The count fits in a byte because X key codes start at 8: 8 to 255 gives 248.
    auto cookie = xcb_get_keyboard_mapping(state_->connection, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(state_->connection, cookie, nullptr), &std::free);
    if (!reply || reply->keysyms_per_keycode == 0) return std::nullopt;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    // Each key code has a row of keysyms_per_keycode symbols, and only its first, unmodified one
    // is compared. With 7 per row, i = 2 reads symbols[14] and yields first + 2.
    for (int i = 0; i < count; ++i)
        if (symbols[i * reply->keysyms_per_keycode] == key_symbol) return static_cast<std::uint8_t>(first + i);
    return std::nullopt;
}

void XKeyboard::press(std::uint8_t key_code) {
    xcb_test_fake_input(state_->connection, XCB_KEY_PRESS, key_code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Without the flush the request could wait in xcb's buffer.
    xcb_flush(state_->connection);
}

void XKeyboard::release(std::uint8_t key_code) {
    xcb_test_fake_input(state_->connection, XCB_KEY_RELEASE, key_code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(state_->connection);
}

void XKeyboard::set_auto_repeat(bool on) {
    const std::uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(state_->connection, XCB_KB_AUTO_REPEAT_MODE, &mode);
    xcb_flush(state_->connection);
}

}  // namespace vantrel::tests
