#pragma once
// The test side of an X display (the Xvfb of with_xvfb): the root window's pixels, the top-level
// windows' names, asking a window to close the way a window manager does, a keyboard and a
// pointer.
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::tests {

class XDisplay {
public:
    // Connects to $DISPLAY; check ok() before use.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const;
    // The root window's pixels, RGB32.
    QImage screenshot();
    // One window's own pixels (a window with an alpha channel as ARGB32, else RGB32).
    QImage window_pixels(std::uint32_t window);
    // The mapped top-level window whose name (_NET_WM_NAME or WM_NAME) is `name`.
    std::optional<std::uint32_t> find_window(const std::string& name);
    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    void request_close(std::uint32_t window);
    // Gives a top-level window a new size, as a window manager does for a drag of its edge.
    void resize_window(std::uint32_t window, std::uint32_t width, std::uint32_t height);

    // The keyboard, through the X test extension: real keys that the server treats as typed,
    // its auto-repeat of held keys included.
    // The key code that types the key symbol without modifiers (0x5c: backslash).
    std::optional<std::uint8_t> key_code(std::uint32_t key_symbol);
    void press_key(std::uint8_t key_code);
    void release_key(std::uint8_t key_code);
    // The server's auto-repeat of held keys, on or off for every key.
    void set_auto_repeat(bool on);

    // The pointer, through the same extension: moves to a root-window position, and presses and
    // releases a button (1 left, 2 middle, 3 right).
    void move_pointer(int x, int y);
    void press_button(std::uint8_t button);
    void release_button(std::uint8_t button);
    // The buttons the server holds down (bit 1 << (button - 1)), as the server's queue has them
    // once every request before this one is handled.
    std::uint8_t held_buttons();

private:
    struct State;
    State* state_;
};

}  // namespace vantrel::tests
