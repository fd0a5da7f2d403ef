#pragma once
// In-process whole-window tests with a person's keys and pointer: key presses and clicks through
// the X server's test extension, which the window receives as typed and clicked, by way of the
// server's keyboard focus (the window under the pointer, without a window manager). Each step
// waits until the application has taken its events in (a loaded machine can deliver them
// seconds later), and a click waits for the window's layout pass, so that it lands where the
// item is drawn.
#include "support/spin_until.hpp"
#include "ui/x_display.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vantrel::tests {

namespace keysym {
inline constexpr std::uint32_t escape = 0xff1b, enter = 0xff0d, left = 0xff51, right = 0xff53, up = 0xff52,
                               down = 0xff54, control = 0xffe3, shift = 0xffe1, backspace = 0xff08;
}  // namespace keysym

// Counts the key and button releases that reach the application's windows from the server.
class Arrivals : public QObject {
public:
    Arrivals() { QCoreApplication::instance()->installEventFilter(this); }
    ~Arrivals() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }
    int key_releases = 0;
    int button_releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->spontaneous() && watched->isWindowType()) {
            if (event->type() == QEvent::KeyRelease) ++key_releases;
            if (event->type() == QEvent::MouseButtonRelease) ++button_releases;
        }
        return false;
    }
};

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
        const int expected = arrivals.key_releases + 1 + static_cast<int>(modifiers.size());
        for (std::uint32_t m : modifiers) x.press_key(code(m));
        x.press_key(code(symbol));
        x.release_key(code(symbol));
        for (std::uint32_t m : modifiers) x.release_key(code(m));
        taken_in(arrivals.key_releases, expected);
        QTest::qWait(150);
    }

    // Types plain characters (letters, digits, the dot).
    void type(std::string_view text) {
        const int expected = arrivals.key_releases + static_cast<int>(text.size());
        for (char c : text) {
            x.press_key(code(static_cast<unsigned char>(c)));
            x.release_key(code(static_cast<unsigned char>(c)));
        }
        taken_in(arrivals.key_releases, expected);
        QTest::qWait(150);
    }

    // A click of `button` (1 left, 3 right) at a point of the item (its centre by default).
    void click(QQuickItem* item, std::uint8_t button = 1) {
        ASSERT_NE(item, nullptr);
        click(item, QPointF(item->width() / 2, item->height() / 2), button);
    }
    void click(QQuickItem* item, QPointF local, std::uint8_t button = 1) {
        ASSERT_NE(item, nullptr);
        // Rows and columns place their items in the layout pass before the next frame.
        const QPointer<QQuickItem> target(item);
        if (QQuickWindow* shown_in = item->window())
            test_support::spin_until([&] { return !QQuickTest::qIsPolishScheduled(shown_in); }, std::chrono::seconds(5));
        ASSERT_TRUE(target) << "the item went before the click";
        const QPoint at = item->mapToGlobal(local).toPoint();
        const int expected = arrivals.button_releases + 1;
        x.move_pointer(at.x(), at.y());
        QTest::qWait(60);
        x.press_button(button);
        QTest::qWait(40);
        x.release_button(button);
        taken_in(arrivals.button_releases, expected);
        QTest::qWait(200);
    }

    // Runs the event loop until `count` reaches `expected`: the events were handled. A key or
    // click the window never gets (it has no keyboard) just costs the wait.
    static void taken_in(const int& count, int expected) {
        test_support::spin_until([&] { return count >= expected; }, std::chrono::seconds(10));
    }

    std::uint8_t code(std::uint32_t symbol) {
        const auto c = x.key_code(symbol);
        EXPECT_TRUE(c.has_value()) << "no key types the symbol " << symbol;
        return c.value_or(0);
    }

    XDisplay x;
    QQuickWindow* window;
    Arrivals arrivals;
};

}  // namespace vantrel::tests
