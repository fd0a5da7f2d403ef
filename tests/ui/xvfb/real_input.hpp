#pragma once
// In-process whole-window tests with a person's keys and pointer: key presses and clicks through
// the X server's test extension, which the window receives as typed and clicked, by way of the
// server's keyboard focus (the window under the pointer, without a window manager). Each step
// lets the window take the events in.
#include "support/spin_until.hpp"
#include "ui/x_display.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vantrel::tests {

namespace keysym {
inline constexpr std::uint32_t escape = 0xff1b, enter = 0xff0d, left = 0xff51, right = 0xff53, up = 0xff52,
                               down = 0xff54, control = 0xffe3, shift = 0xffe1, backspace = 0xff08;
}  // namespace keysym

struct RealInput {
    explicit RealInput(QQuickWindow& w) : window(&w) {}

    // The keyboard goes to the window: the pointer rests on it (on its title row) and the window
    // is the active one.
    void take_keyboard() {
        ASSERT_TRUE(x.ok());
        rest_pointer();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, test_support::stretched_ms(10000)));
    }

    void rest_pointer() {
        const QPoint at = window->mapToGlobal(QPoint(window->width() / 2, 8));
        x.move_pointer(at.x(), at.y());
        QTest::qWait(40);
    }

    // Presses the key with the modifiers held, releases them all, and lets the window see it.
    void key(std::uint32_t symbol, std::initializer_list<std::uint32_t> modifiers = {}) {
        for (std::uint32_t m : modifiers) x.press_key(code(m));
        x.press_key(code(symbol));
        x.release_key(code(symbol));
        for (std::uint32_t m : modifiers) x.release_key(code(m));
        QTest::qWait(150);
    }

    // Types plain characters (letters, digits, the dot).
    void type(std::string_view text) {
        for (char c : text) {
            x.press_key(code(static_cast<unsigned char>(c)));
            x.release_key(code(static_cast<unsigned char>(c)));
        }
        QTest::qWait(150);
    }

    // A click of `button` (1 left, 3 right) at a point of the item (its centre by default).
    void click(QQuickItem* item, std::uint8_t button = 1) {
        ASSERT_NE(item, nullptr);
        click(item, QPointF(item->width() / 2, item->height() / 2), button);
    }
    void click(QQuickItem* item, QPointF local, std::uint8_t button = 1) {
        ASSERT_NE(item, nullptr);
        const QPoint at = item->mapToGlobal(local).toPoint();
        x.move_pointer(at.x(), at.y());
        QTest::qWait(60);
        x.press_button(button);
        QTest::qWait(40);
        x.release_button(button);
        QTest::qWait(200);
    }

    std::uint8_t code(std::uint32_t symbol) {
        const auto c = x.key_code(symbol);
        EXPECT_TRUE(c.has_value()) << "no key types the symbol " << symbol;
        return c.value_or(0);
    }

    XDisplay x;
    QQuickWindow* window;
};

}  // namespace vantrel::tests
