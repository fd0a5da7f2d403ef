#pragma once
// Keys and clicks sent to a vantrel child's window under Xvfb through the X server.
#include "ui/x_display.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <thread>
#include <vector>

namespace vantrel::tests {

class ChildKeys {
public:
    static constexpr std::uint32_t control = 0xffe3;

    explicit ChildKeys(XDisplay& display) : display_(display) {}
    // Presses the keys in order and lets them go in reverse.
    void chord(std::initializer_list<std::uint32_t> symbols) {
        std::vector<std::uint8_t> codes;
        for (auto symbol : symbols) {
            const auto code = display_.key_code(symbol);
            ASSERT_TRUE(code) << symbol;
            codes.push_back(*code);
        }
        for (auto code : codes) display_.press_key(code);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) display_.release_key(*it);
    }
    void click(int x, int y) {
        display_.move_pointer(x, y);
        display_.press_button(1);
        display_.release_button(1);
    }
    // A click on the grid, then Ctrl+A: every photo of the folder selected.
    void select_all() {
        using namespace std::chrono_literals;
        click(300, 300);
        std::this_thread::sleep_for(200ms);
        chord({control, 'a'});
        std::this_thread::sleep_for(200ms);
    }

private:
    XDisplay& display_;
};

}  // namespace vantrel::tests
