#pragma once
// A keyboard on the test's X display (the Xvfb of with_xvfb): presses and releases real keys
// through the X test extension, so that the server treats them as typed, auto-repeat included.
#include <cstdint>
#include <optional>

namespace vantrel::tests {

class XKeyboard {
public:
    // Connects to $DISPLAY; check ok() before use.
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool ok() const;
    // The key code that types the key symbol without modifiers (0x5c: backslash).
    std::optional<std::uint8_t> key_code(std::uint32_t key_symbol);
    void press(std::uint8_t key_code);
    void release(std::uint8_t key_code);
    // The server's auto-repeat for held keys, on or off for every key.
    void set_auto_repeat(bool on);

private:
    struct State;
    State* state_;
};

}  // namespace vantrel::tests
