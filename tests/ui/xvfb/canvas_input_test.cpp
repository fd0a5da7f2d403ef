// Under Xvfb, in process, on the real window: the empty canvas, the preview that the developed
// photo fades in over, the histogram panel with the shooting row (and a box of another size drawn
// at that size), the navigator panning on a press and a drag, and touch input: a double tap and a
// two-finger pinch zoom, as does a touchpad's pinch; a touchpad's turn zooms like a wheel's unless
// the editor prefers panning.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/common/engine_image.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/exif_photo.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using ui::globals::EditorState;

QQuickItem* canvas_item(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = canvas_item(child, name)) return found;
    return nullptr;
}

// The main window with the editor set up and shown, in a folder of its own.
struct CanvasWindow : tests::EditorWindow {
    CanvasWindow() {
        photo = folder.path() / "coast.jpg";
        tests::write_shooting_photo(photo, 1200, 800);
        start();
    }

    // Opens the photo, with a preview to show while it decodes when one is given.
    void open(std::optional<QImage> preview) { open_photo(photo, std::move(preview)); }

    EditorState& state() { return ui::globals::UiGlobals::of(engine).get<EditorState>(); }
    QQuickItem* item(const char* name) { return canvas_item(window->contentItem(), QString::fromUtf8(name)); }
    QQuickItem* loaded(const char* place) {
        auto* loader = item(place);
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    // A point of the canvas in window coordinates.
    QPoint at(double x, double y) {
        return item("editor_view")->mapToScene({x, y}).toPoint();
    }
    void keep_shot(const char* name) {
        EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }
    // Waits for the frames in flight: the view stops changing.
    bool settled() {
        return test_support::spin_until([&] {
            auto e = cell->borrow();
            return !e->frame_pending && !e->develop_timer;
        }, 30s);
    }

    std::filesystem::path photo;
};

TEST(XvfbCanvasInput, EmptyThenPreviewThenThePhotoFadesInWithItsHistogramAndShootingRow) {
    CanvasWindow run;
    ASSERT_TRUE(test_support::spin_until([&] { return run.loaded("empty_state_place") != nullptr; }, 10s));
    EXPECT_EQ(run.item("empty_title")->property("text").toString(), "Open a folder of photos to start developing");
    QTest::qWait(300);
    run.keep_shot("canvas_input_empty.png");

    // The loading overlay, as the window shows it for a photo without a preview.
    run.window->set_photo_name(QStringLiteral("coast.jpg"));
    run.window->set_photo_state(1);
    ASSERT_NE(run.loaded("loading_place"), nullptr);
    EXPECT_EQ(run.item("loading_text")->property("text").toString(), "Loading coast.jpg");
    QTest::qWait(300);
    run.keep_shot("canvas_input_loading.png");
    run.window->set_photo_state(0);

    // Every state the window passes through. The developed photo's layer starts its fade when
    // the state reaches 3 (a jump would show it whole at once), over the preview, which stays.
    auto* layer = run.item("viewport_layer");
    ASSERT_NE(layer, nullptr);
    std::vector<int> states;
    bool preview_shown = false, preview_under_fade = false;
    double opacity_when_ready = -1;
    QObject::connect(run.window.get(), &ui::MainWindowRoot::photo_state_changed, run.window.get(), [&] {
        states.push_back(run.window->photo_state());
        const bool preview = run.item("placeholder_image")->width() > 0;
        if (states.back() == 2) preview_shown = preview;
        if (states.back() == 3) {
            preview_under_fade = preview;
            opacity_when_ready = layer->opacity();
        }
    });

    QImage preview(QString::fromStdString(run.photo.string()));
    ASSERT_FALSE(preview.isNull());
    run.open(preview.scaledToWidth(160));
    EXPECT_TRUE(test_support::spin_until([&] { return layer->opacity() == 1; }, 10s)) << layer->opacity();
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front(), 2) << "the preview first";
    EXPECT_EQ(states.back(), 3);
    EXPECT_TRUE(preview_shown);
    EXPECT_TRUE(preview_under_fade);
    EXPECT_EQ(opacity_when_ready, 0) << "a fade, not a jump";

    // The histogram panel with the photo's shooting row.
    EXPECT_TRUE(run.item("histogram_wrapper")->isVisible());
    QStringList shooting;
    for (const auto& row : run.state().shooting_info()->rows()) shooting << row.toString();
    EXPECT_EQ(shooting, (QStringList{"ISO 400", "35 mm", "ƒ/2.8", "1/250 s", "\u22120.7 EV"}));
    ASSERT_NE(run.item("shooting_info_label"), nullptr);
    auto* histogram = qobject_cast<ui::EngineImage*>(run.item("histogram_image"));
    ASSERT_NE(histogram, nullptr);
    const double ratio = run.window->effectiveDevicePixelRatio();
    const auto physical = [&](double length) { return static_cast<std::uint32_t>(std::lround(length * ratio)); };
    ASSERT_TRUE(test_support::spin_until([&] { return histogram->shown_size().has_value(); }, 10s));
    EXPECT_EQ(histogram->shown_size(), (std::pair{physical(240), physical(84)}));
    QTest::qWait(300);
    run.keep_shot("canvas_input_photo.png");

    // A taller box: the renderer is told and draws the histogram at the new size.
    run.item("editor_view")->setProperty("histogram_box_height", 120.0);
    EXPECT_TRUE(test_support::spin_until([&] {
        return histogram->shown_size() == std::pair{physical(240), physical(120)};
    }, 10s)) << (histogram->shown_size() ? histogram->shown_size()->second : 0);
    EXPECT_EQ(run.item("histogram_box")->height(), 120);
    QTest::qWait(300);
    run.keep_shot("canvas_input_tall_histogram.png");
}

TEST(XvfbCanvasInput, TheNavigatorPansOnAPressAndADrag) {
    CanvasWindow run;
    run.open(std::nullopt);
    // Steps in until less than half of the photo is in view: the navigator shows with that
    // part framed.
    auto& s = run.state();
    for (int step = 0; step < 6 && !(s.navigator_visible() && s.navigator_view_width() < s.navigator_width() * 0.45); ++step) {
        s.zoom_step(true);
        ASSERT_TRUE(run.settled());
    }
    ASSERT_TRUE(test_support::spin_until([&] {
        auto* nav = run.loaded("navigator_place");
        return s.navigator_visible() && nav && nav->opacity() == 1 && s.navigator_view_width() < s.navigator_width() * 0.45;
    }, 20s)) << s.navigator_view_width() << " of " << s.navigator_width();
    const double w = s.navigator_width(), h = s.navigator_height();
    const double view_w = s.navigator_view_width(), view_h = s.navigator_view_height();
    // The navigator sits 14 px into the canvas.
    const auto on_navigator = [&](double x, double y) { return run.at(14 + x, 14 + y); };

    // A press inside the frame and a drag 20 px right and 10 px down: the frame follows the
    // pointer, keeping where it was held.
    const double x0 = s.navigator_view_x(), y0 = s.navigator_view_y();
    const double hold_x = x0 + view_w / 2, hold_y = y0 + view_h / 2;
    QTest::mousePress(run.window.get(), Qt::LeftButton, {}, on_navigator(hold_x, hold_y));
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(run.window.get(), on_navigator(hold_x + 5 * step, hold_y + 2.5 * step));
        QTest::qWait(20);
    }
    QTest::mouseRelease(run.window.get(), Qt::LeftButton, {}, on_navigator(hold_x + 20, hold_y + 10));
    EXPECT_TRUE(test_support::spin_until([&] {
        return std::abs(s.navigator_view_x() - (x0 + 20)) <= 1.5 && std::abs(s.navigator_view_y() - (y0 + 10)) <= 1.5;
    }, 10s)) << x0 << "," << y0 << " then " << s.navigator_view_x() << "," << s.navigator_view_y();
    QTest::qWait(300);
    run.keep_shot("canvas_input_navigator_drag.png");

    // A click outside the frame centres the view on that point (kept inside the photo).
    const double target_x = view_w / 2 + 2, target_y = h - view_h / 2 - 2;
    QTest::mouseClick(run.window.get(), Qt::LeftButton, {}, on_navigator(target_x, target_y));
    EXPECT_TRUE(test_support::spin_until([&] {
        return std::abs(s.navigator_view_x() + view_w / 2 - target_x) <= 1.5 &&
               std::abs(s.navigator_view_y() + view_h / 2 - target_y) <= 1.5;
    }, 10s)) << s.navigator_view_x() << "," << s.navigator_view_y() << " of " << w << "×" << h;
    // A wheel turn over the navigator stays there: the view neither pans nor zooms.
    ASSERT_TRUE(run.settled());
    const double kept_x = s.navigator_view_x(), kept_width = s.navigator_view_width();
    QWheelEvent wheel(on_navigator(w / 2, h / 2), run.window->mapToGlobal(on_navigator(w / 2, h / 2)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(run.window.get(), &wheel);
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(s.navigator_view_x(), kept_x);
    EXPECT_EQ(s.navigator_view_width(), kept_width);
}

TEST(XvfbCanvasInput, ATouchDoubleTapAndPinchesZoom) {
    CanvasWindow run;
    run.open(std::nullopt);
    ASSERT_TRUE(run.settled());
    auto& s = run.state();
    ASSERT_TRUE(s.fit());
    static QPointingDevice* screen = QTest::createTouchDevice();
    const QPoint middle = run.at(500, 350);

    // Two taps close together zoom to that point.
    QTest::touchEvent(run.window.get(), screen).press(0, middle);
    QTest::touchEvent(run.window.get(), screen).release(0, middle);
    QTest::touchEvent(run.window.get(), screen).press(0, middle + QPoint(6, 4));
    QTest::touchEvent(run.window.get(), screen).release(0, middle + QPoint(6, 4));
    ASSERT_TRUE(test_support::spin_until([&] { return !s.fit() && s.navigator_visible(); }, 10s)) << s.zoom_text().toStdString();
    ASSERT_TRUE(run.settled());
    QTest::qWait(300);
    run.keep_shot("canvas_input_double_tap.png");
    // Two more: back to the fitted view.
    QTest::qWait(600);
    QTest::touchEvent(run.window.get(), screen).press(0, middle);
    QTest::touchEvent(run.window.get(), screen).release(0, middle);
    QTest::touchEvent(run.window.get(), screen).press(0, middle);
    QTest::touchEvent(run.window.get(), screen).release(0, middle);
    ASSERT_TRUE(test_support::spin_until([&] { return s.fit(); }, 10s)) << s.zoom_text().toStdString();
    ASSERT_TRUE(run.settled());

    // Two fingers spread apart zoom in about the point between them.
    const double fitted_width = s.navigator_view_width();
    {
        auto touch = QTest::touchEvent(run.window.get(), screen);
        touch.press(0, middle - QPoint(40, 0)).press(1, middle + QPoint(40, 0)).commit();
        for (int step = 1; step <= 8; ++step) {
            touch.move(0, middle - QPoint(40 + 15 * step, 0)).move(1, middle + QPoint(40 + 15 * step, 0)).commit();
            QTest::qWait(20);
        }
        touch.release(0, middle - QPoint(160, 0)).release(1, middle + QPoint(160, 0)).commit();
    }
    // How far the spread zooms depends on how many moves land before the handler takes over,
    // which varies under load; a clear zoom-in is what is checked.
    double pinched = 0;
    EXPECT_TRUE(test_support::spin_until([&] {
        pinched = s.navigator_view_width();
        return s.navigator_visible() && pinched < fitted_width * 0.8;
    }, 10s)) << fitted_width << " then " << pinched;
    ASSERT_TRUE(run.settled());
    pinched = s.navigator_view_width();
    QTest::qWait(300);
    run.keep_shot("canvas_input_pinch.png");

    // A touchpad's pinch arrives as a zoom gesture: it zooms in further.
    static QPointingDevice* pad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, pad, 2, middle, middle, run.window->mapToGlobal(middle), value, {});
        QCoreApplication::sendEvent(run.window.get(), &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    for (int i = 0; i < 4; ++i) gesture(Qt::ZoomNativeGesture, 0.1);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_TRUE(test_support::spin_until([&] { return s.navigator_view_width() < pinched * 0.85; }, 10s))
        << pinched << " then " << s.navigator_view_width();
}

// A touchpad's turn (pixel distances) is a turn like any other: it zooms, and marks the scrolling
// as precise without making the editor prefer panning. Only that preference makes plain turns
// pan; with Ctrl they zoom still.
TEST(XvfbCanvasInput, ATouchpadTurnZoomsUnlessTheEditorPrefersPanning) {
    CanvasWindow run;
    run.open(std::nullopt);
    ASSERT_TRUE(run.settled());
    auto& s = run.state();
    ASSERT_TRUE(s.fit());
    ASSERT_FALSE(s.prefer_pan());
    const QPoint middle = run.at(500, 350);
    const auto turn = [&](QPoint pixels, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent wheel(middle, run.window->mapToGlobal(middle), pixels, pixels * 3, Qt::NoButton, modifiers,
                          Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(run.window.get(), &wheel);
        ASSERT_TRUE(run.settled());
    };

    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(turn({0, 120}));
    EXPECT_TRUE(s.precise_scrolling());
    EXPECT_FALSE(s.prefer_pan());
    EXPECT_FALSE(s.fit());
    // Zoomed in: the navigator frames a part of the photo.
    ASSERT_TRUE(test_support::spin_until([&] {
        return s.navigator_visible() && s.navigator_view_width() < s.navigator_width() * 0.9;
    }, 10s)) << s.navigator_view_width() << " of " << s.navigator_width();

    const auto zoom = [&] { return run.cell->borrow()->zoom; };
    s.set_prefer_pan(true);
    const float zoomed = zoom();
    const auto pan = [&] { return run.cell->borrow()->pan; };
    const auto panned_from = pan();
    ASSERT_NO_FATAL_FAILURE(turn({30, 30}));
    EXPECT_NE(pan(), panned_from);
    EXPECT_EQ(zoom(), zoomed) << "a pan keeps the zoom";

    ASSERT_NO_FATAL_FAILURE(turn({0, 120}, Qt::ControlModifier));
    EXPECT_LT(zoom(), zoomed * 0.9f) << "Ctrl zooms in";
    s.set_prefer_pan(false);
}

}  // namespace
}  // namespace vantrel
