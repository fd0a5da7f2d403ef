// Under Xvfb with a real X11 pointer and keyboard: the develop gallery's Exposure slider drags,
// returns to its default on a double click and takes a typed value; the Linear tile adds a mask.
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/viewport_state.hpp"
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"
#include "support/deadline.hpp"
#include "ui/x_display.hpp"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using ui::globals::DevelopState;
using ui::globals::MasksState;
using ui::globals::UiGlobals;
using ui::globals::ViewportState;

// The static's initialiser runs on the first call only, so later calls change nothing and one
// application serves the whole process. The graphics API is chosen before any window exists, as Qt
// requires. QGuiApplication keeps references to argc and argv, so both are static and outlive this
// call.
void application() {
    static QGuiApplication* app = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        static int argc = 1;
        static char name[] = "ui_xvfb_develop_tests";
        static char* argv[] = {name, nullptr};
        auto* made = new QGuiApplication(argc, argv);
        ui::resources::register_fonts();
        return made;
    }();
    (void)app;
}

class DevelopControlsOnX11 : public testing::Test {
protected:
    // Runs before the first fixture object is built, because the QQmlApplicationEngine member
    // needs an application to exist already.
    static void SetUpTestSuite() { application(); }

    // A failed ASSERT here ends the setup, and GoogleTest then skips the test body, so the tests
    // may use the pointers without checking them again.
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(x.ok());
        ui::prepare_engine(engine);
        engine.load(QUrl::fromLocalFile(QStringLiteral(VANTREL_DEVELOP_GALLERY_QML)));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, test_support::stretched_ms(5000)));
        exposure = window->findChild<QQuickItem*>(QStringLiteral("exposure"));
        ASSERT_NE(exposure, nullptr);
        UiGlobals& g = UiGlobals::of(engine);
        develop = &g.get<DevelopState>();
        viewport = &g.get<ViewportState>();
        // The callbacks only record what arrived: mask kinds in order in `added`, ended
        // interactions as a count in `ended`. The tests poll both.
        g.get<MasksState>().add_mask_callback.install([this](quint8 kind) { added.push_back(kind); });
        g.get<ViewportState>().interaction_ended_callback.install([this] { ++ended; });
    }

    // Moves the pointer over `item`'s local point and lets the window see it.
    void point_at(QQuickItem* item, QPointF local) {
        const QPoint at = item->mapToGlobal(local).toPoint();
        x.move_pointer(at.x(), at.y());
        // qWait runs the event loop. The window lives in this same process, so a plain sleep would
        // leave the motion event unhandled.
        QTest::qWait(30);
    }

    // Acts wherever the pointer already is, so point_at comes first. There is no wait inside,
    // which lets two calls in a row count as a double click.
    void click() {
        x.press_button(1);
        x.release_button(1);
    }

    // The track's centre line at `fraction` of the track.
    QPointF on_track(double fraction) const {
        // The track is inset 7 px at both ends. With a 214 px wide slider, fraction 0 gives x = 7,
        // 0.8 gives 167 and 1 gives 207.
        return {7 + (exposure->width() - 14) * fraction, exposure->height() - 24 + 9};
    }

    void type(const char* text) {
        // For printable ASCII the X11 key symbol equals the character code, so each character can
        // go to tap unchanged.
        for (const char* c = text; *c; ++c) tap(static_cast<unsigned char>(*c));
    }

    // Presses no modifier key. A symbol without a key fails the test but returns from tap alone,
    // so type still goes on to the next character.
    void tap(std::uint32_t symbol) {
        const auto code = x.key_code(symbol);
        ASSERT_TRUE(code.has_value()) << symbol;
        x.press_key(*code);
        x.release_key(*code);
    }

    tests::XDisplay x;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* exposure = nullptr;
    DevelopState* develop = nullptr;
    ViewportState* viewport = nullptr;
    std::vector<quint8> added;
    int ended = 0;
};

TEST_F(DevelopControlsOnX11, ExposureDragsResetsAndTakesATypedValue) {
    // A press at the very left must jump to -3 before any drag.
    point_at(exposure, on_track(0));
    x.press_button(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return develop->exposure() == -3.0f; }, test_support::stretched_ms(2000))) << develop->exposure();
    EXPECT_TRUE(viewport->interacting());
    // The button is still down, so this move is a drag. The track runs linearly from -3 to 3: -3 +
    // 6 * 0.8 = 1.8.
    point_at(exposure, on_track(0.8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(develop->exposure() - 1.8f) < 1e-4; }, test_support::stretched_ms(2000)))
        << develop->exposure();
    x.release_button(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewport->interacting() && ended >= 1; }, test_support::stretched_ms(2000)));

    // A double click anywhere on the track restores the default.
    point_at(exposure, on_track(0.9));
    click();
    click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return develop->exposure() == 0.0f; }, test_support::stretched_ms(2000))) << develop->exposure();

    // Typing: the value opens the field with its number selected; the typed value snaps.
    auto* value = window->findChild<QQuickItem*>(QStringLiteral("value_text"));
    ASSERT_NE(value, nullptr);
    point_at(value, {value->width() - 4, value->height() / 2});
    click();
    // Keys sent before the field is open would not reach it, so typing waits for `editing`.
    ASSERT_TRUE(QTest::qWaitFor([&] { return exposure->property("editing").toBool(); }, test_support::stretched_ms(2000)));
    type("1.234");
    tap(0xff0d);  // Return
    // Storing the number as typed would fail here: 1.234 is 0.016 away from 1.25, far beyond the
    // tolerance.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(develop->exposure() - 1.25f) < 1e-4; }, test_support::stretched_ms(2000)))
        << develop->exposure();
    EXPECT_FALSE(exposure->property("editing").toBool());
}

TEST_F(DevelopControlsOnX11, LinearTileAddsALinearMask) {
    auto* linear = window->findChild<QQuickItem*>(QStringLiteral("linear_tile"));
    ASSERT_NE(linear, nullptr);
    point_at(linear, {linear->width() / 2, 24});
    click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !added.empty(); }, test_support::stretched_ms(2000)));
    // Compares the whole list, so a second callback from the one click would fail as well as a
    // wrong kind.
    EXPECT_EQ(added, std::vector<quint8>{0});
}

}  // namespace
}  // namespace vantrel
