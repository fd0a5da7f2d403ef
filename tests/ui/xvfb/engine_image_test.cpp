// Under Xvfb, in process: the main window draws with the engine's Vulkan device, an EngineImage
// shows a texture the engine filled, and closing the window hides it; no validation message.
#include <vulkan/vulkan.h>

#include "app/startup/first_frame.hpp"
#include "app/startup/qt_queue_routing.hpp"
#include "app/startup/render_pacing.hpp"
#include "app/startup/shm_present.hpp"
#include "app/ui/common/engine_image.hpp"
#include "app/ui/common/texture_keeper.hpp"
#include "engine/gpu/queue_gate.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/chrome.hpp"
#include "app/window/create_main_window.hpp"
#include "support/deadline.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

using vantrel::tests::looks_like;

// The main window with a 200 × 120 EngineImage at (300, 200) over its content, not yet shown.
struct WindowWithImage {
    std::unique_ptr<ui::MainWindowRoot> owner;
    std::unique_ptr<QObject> made;
    ui::EngineImage* image = nullptr;
};

void make_window_with_image(QQmlEngine& engine, WindowWithImage& out) {
    auto window = window::create_main_window(engine, false);
    ASSERT_TRUE(window) << window.error();
    out.owner.reset(*window);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vantrel.Common\nEngineImage { width: 200; height: 120 }\n", QUrl());
    out.made.reset(component.create());
    out.image = qobject_cast<ui::EngineImage*>(out.made.get());
    ASSERT_TRUE(out.image) << component.errorString().toStdString();
    out.image->setParentItem(out.owner->contentItem());
    out.image->setPosition(QPointF(300, 200));
}

irisel::gpu::Texture solid_texture(const irisel::GpuContext& context, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    QImage image(64, 64, QImage::Format_RGBA8888);
    image.fill(QColor(r, g, b));
    return texture_of(context, image);
}

TEST(XvfbWindow, AnEngineImageShowsTheEnginesTextureOnTheSharedDevice) {
    auto& s = shared();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    irisel::GpuContext context(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    QQmlEngine engine;
    WindowWithImage parts;
    ASSERT_NO_FATAL_FAILURE(make_window_with_image(engine, parts));
    auto& owner = parts.owner;
    auto& made = parts.made;
    auto* image = parts.image;
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get(), test_support::stretched_ms(5000)));

    image->show(context, solid_texture(context, 200, 60, 30));
    QImage grabbed = owner->grabWindow();
    ASSERT_FALSE(grabbed.isNull());
    const QPoint inside(400 * grabbed.width() / owner->width(), 260 * grabbed.height() / owner->height());
    // The texture shows with the next frame: a loaded machine may take a while to draw it.
    const auto colour_inside = [&] { return QColor((grabbed = owner->grabWindow()).pixel(inside)).name(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return looks_like(colour_inside(), "#c83c1e"); }, test_support::stretched_ms(2000))) << QColor(grabbed.pixel(inside)).name().toStdString();
    // Outside the image, right of the locations panel: the develop canvas's background.
    const QString outside =
        QColor(grabbed.pixel(1000 * grabbed.width() / owner->width(), 600 * grabbed.height() / owner->height())).name();
    EXPECT_TRUE(looks_like(outside, "#0a0a09")) << outside.toStdString();

    // A second texture replaces the first.
    image->show(context, solid_texture(context, 20, 140, 220));
    EXPECT_TRUE(QTest::qWaitFor([&] { return looks_like(colour_inside(), "#148cdc"); }, test_support::stretched_ms(2000))) << QColor(grabbed.pixel(inside)).name().toStdString();

    // A texture whose upload the engine has only queued, as a photo's preview is handed over:
    // Qt's frame, submitted on the same queue, must come after the upload.
    {
        QImage green(64, 64, QImage::Format_RGBA8888);
        green.fill(QColor(30, 160, 60));
        irisel::gpu::TextureDescriptor descriptor;
        descriptor.label = "queued upload";
        descriptor.size = {64, 64, 1};
        descriptor.format = irisel::gpu::TextureFormat::rgba8unorm;
        descriptor.usage = irisel::gpu::TextureUsage::texture_binding | irisel::gpu::TextureUsage::copy_dst;
        auto queued = context.device.create_texture(descriptor);
        context.queue.write_texture({queued, 0, {}},
                                    std::as_bytes(std::span(green.constBits(), static_cast<std::size_t>(green.sizeInBytes()))),
                                    {0, 64 * 4, 64}, {64, 64, 1});
        image->show(context, queued);
        EXPECT_TRUE(QTest::qWaitFor([&] { return looks_like(colour_inside(), "#1ea03c"); }, test_support::stretched_ms(2000))) << QColor(grabbed.pixel(inside)).name().toStdString();
        expect_no_validation_messages(s);
    }

    // The status line's readout counts frames while the window keeps rendering, and says Idle
    // once it stops.
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, owner.get(), [&] { owner->update(); });
    redraw.start(16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->frame_rate_text().endsWith(" FPS"); }, test_support::stretched_ms(3000)))
        << owner->frame_rate_text().toStdString();
    EXPECT_TRUE(owner->frame_rate_active());
    redraw.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->frame_rate_text() == "Idle"; }, test_support::stretched_ms(3000)));
    EXPECT_FALSE(owner->frame_rate_active());

    owner->close_window();
    EXPECT_FALSE(owner->isVisible());
    made.reset();
    owner.reset();
    context.device.poll(true);
    expect_no_validation_messages(s);
}

// On the software device without DRI3 (Xvfb) the window's frames reach the server through
// shared memory: what the root window shows is what Qt drew, the queue's gate is not held while
// a frame is waited for, and a resized window gets images of its new size.
TEST(XvfbWindow, FramesReachTheServerThroughSharedMemory) {
    auto& s = shared();
    irisel::GpuContext context(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    QQmlEngine engine;
    WindowWithImage parts;
    ASSERT_NO_FATAL_FAILURE(make_window_with_image(engine, parts));
    auto& owner = parts.owner;
    const auto shown_before = startup::shm_present::frames_presented();
    owner->setPosition(0, 0);
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get(), test_support::stretched_ms(5000)));
    parts.image->show(context, solid_texture(context, 200, 60, 30));
    tests::XDisplay x;
    ASSERT_TRUE(x.ok());
    // Read from the server, not from Qt: the pixels the present put there.
    const auto on_screen = [&](QPoint at) {
        const QPoint global = owner->mapToGlobal(at);
        return QColor(x.screenshot().pixel(global)).name();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return looks_like(on_screen({400, 260}), "#c83c1e"); }, test_support::stretched_ms(3000)))
        << on_screen({400, 260}).toStdString();
    EXPECT_GT(startup::shm_present::frames_presented(), shown_before);

    // A larger window: the part beyond the old size is drawn too.
    owner->resize(owner->width() + 120, owner->height() + 60);
    parts.image->setPosition(QPointF(owner->width() - 210, owner->height() - 130));
    EXPECT_TRUE(QTest::qWaitFor([&] { return looks_like(on_screen({owner->width() - 110, owner->height() - 70}), "#c83c1e"); },
                                test_support::stretched_ms(3000)));

    owner->close_window();
    parts.made.reset();
    owner.reset();
    context.device.poll(true);
    expect_no_validation_messages(s);
}

// Qt's threaded render loop: the window's frames are drawn, submitted and presented off the UI
// thread, Qt's queue calls go through the engine's gate, an engine submission made while Qt holds
// the gate neither waits nor gets lost, a replaced texture stays alive until the frames past it
// have ended, and the engine learns when a frame showing its texture has ended.
TEST(XvfbWindow, TheWindowRendersOnItsOwnThreadThroughTheEnginesQueueGate) {
    auto& s = shared();
    irisel::GpuContext context(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    QQmlEngine engine;
    WindowWithImage parts;
    ASSERT_NO_FATAL_FAILURE(make_window_with_image(engine, parts));
    auto& owner = parts.owner;
    auto& made = parts.made;
    auto* image = parts.image;

    const auto ui_thread = std::this_thread::get_id();
    std::atomic<int> frames_off_ui{0}, frames_on_ui{0};
    QObject::connect(
        owner.get(), &QQuickWindow::afterFrameEnd, owner.get(),
        [&] { ++(std::this_thread::get_id() == ui_thread ? frames_on_ui : frames_off_ui); }, Qt::DirectConnection);
    const auto gated_before = startup::gated_qt_calls();
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get(), test_support::stretched_ms(5000)));

    auto red = solid_texture(context, 200, 60, 30);
    image->show(context, red);
    // Nothing has drawn it yet: the engine must not reuse the texture shown before it.
    EXPECT_FALSE(image->caught_up());
    EXPECT_TRUE(QTest::qWaitFor([&] { return image->caught_up(); }, test_support::stretched_ms(3000)));
    EXPECT_GT(frames_off_ui.load(), 0);
    EXPECT_EQ(frames_on_ui.load(), 0);
    EXPECT_GT(startup::gated_qt_calls(), gated_before);

    // Replaced, the first texture is kept until two frames synchronised after it have ended.
    auto& keeper = ui::TextureKeeper::of(*owner);
    const auto kept_before = keeper.kept();
    image->show(context, solid_texture(context, 20, 140, 220));
    EXPECT_EQ(keeper.kept(), kept_before + 1);
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, owner.get(), [&] { owner->update(); });
    redraw.start(16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keeper.kept() == kept_before; }, test_support::stretched_ms(3000)));

    // While Qt holds the gate (as when it presents), the engine's submissions go in line and
    // the UI thread goes on; they reach the queue when Qt lets go.
    auto& gate = s.gpu.device.queue_gate();
    std::promise<void> held, go;
    std::thread holder([&] {
        irisel::gpu::QueueGate::Hold hold(gate);
        held.set_value();
        go.get_future().wait_for(std::chrono::seconds(10));
    });
    held.get_future().wait();
    auto green = solid_texture(context, 30, 160, 60);
    EXPECT_TRUE(gate.line_waiting());
    image->show(context, green);
    go.set_value();
    holder.join();
    EXPECT_FALSE(gate.line_waiting());
    QImage grabbed;
    const QPoint inside(400, 260);
    const auto colour_inside = [&] {
        grabbed = owner->grabWindow();
        const QPoint at(inside.x() * grabbed.width() / owner->width(), inside.y() * grabbed.height() / owner->height());
        return QColor(grabbed.pixel(at)).name();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return looks_like(colour_inside(), "#1ea03c"); }, test_support::stretched_ms(3000)));
    redraw.stop();

    owner->close_window();
    made.reset();
    owner.reset();
    context.device.poll(true);
    expect_no_validation_messages(s);
}

void update_request_during_a_frame(std::chrono::milliseconds into_the_frame);

// While the render thread is stuck in a frame (here at the queue's gate, as behind a slow
// present), the window's update requests don't make the UI thread wait for it: they are held
// back, the items still laid out, and the frame after it follows once it ends. So too for a
// request long into the frame, as a first frame compiling its shaders on a software device is.
TEST(XvfbWindow, AnUpdateRequestDuringAFrameDoesNotWaitForIt) {
    for (const auto into_the_frame : {std::chrono::milliseconds(0), std::chrono::milliseconds(600)}) {
        SCOPED_TRACE(into_the_frame.count());
        update_request_during_a_frame(into_the_frame);
    }
}

// The window's first frame draws its background alone, its content the frames after it.
TEST(XvfbWindow, TheFirstFrameOfAWindowShownBackgroundFirstIsItsBackground) {
    auto& s = shared();
    QQmlEngine engine;
    auto window = window::create_main_window(engine, false);
    ASSERT_TRUE(window) << window.error();
    std::unique_ptr<ui::MainWindowRoot> owner(*window);
    // Read at each sync, on the render thread while the UI thread waits for it.
    std::mutex mutex;
    std::vector<double> synced;
    QObject::connect(
        owner.get(), &QQuickWindow::beforeSynchronizing, owner.get(),
        [&] {
            std::scoped_lock lock(mutex);
            synced.push_back(owner->contentItem()->opacity());
        },
        Qt::DirectConnection);
    startup::show_background_first(*owner);
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get(), test_support::stretched_ms(5000)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::scoped_lock lock(mutex);
            return !synced.empty() && synced.back() == 1.0;
        },
        test_support::stretched_ms(5000)));
    {
        std::scoped_lock lock(mutex);
        EXPECT_EQ(synced.front(), 0.0) << "the first frame drew the window's content";
    }
    EXPECT_EQ(owner->contentItem()->opacity(), 1.0);
    // The content shows, the title bar's own colours among it.
    const QImage shown = owner->grabWindow();
    std::set<QRgb> colours;
    for (int x = 0; x < shown.width(); x += 4) colours.insert(shown.pixel(x, 10));
    EXPECT_GT(colours.size(), 2u);

    owner->close_window();
    owner.reset();
    expect_no_validation_messages(s);
}

void update_request_during_a_frame(std::chrono::milliseconds into_the_frame) {
    auto& s = shared();
    QQmlEngine engine;
    auto window = window::create_main_window(engine, false);
    ASSERT_TRUE(window) << window.error();
    std::unique_ptr<ui::MainWindowRoot> owner(*window);
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get(), test_support::stretched_ms(5000)));
    QTest::qWait(200);
    const auto* pacing = startup::RenderPacing::of(*owner);
    ASSERT_TRUE(pacing);
    const auto held_before = pacing->held_back();

    std::atomic<int> begun{0}, ended{0};
    QObject::connect(owner.get(), &QQuickWindow::beforeFrameBegin, owner.get(), [&] { ++begun; }, Qt::DirectConnection);
    QObject::connect(owner.get(), &QQuickWindow::afterFrameEnd, owner.get(), [&] { ++ended; }, Qt::DirectConnection);
    auto& gate = s.gpu.device.queue_gate();
    std::promise<void> held, go;
    std::atomic<bool> let_go{false};
    std::thread holder([&] {
        irisel::gpu::QueueGate::Hold hold(gate);
        held.set_value();
        go.get_future().wait_for(std::chrono::seconds(10));
        let_go = true;
    });
    held.get_future().wait();
    // A frame under way may still end: its present doesn't hold the gate while it waits. The
    // next one is stuck at the gate (when its image is taken, or its work submitted).
    ASSERT_TRUE(QTest::qWaitFor([&] { return begun.load() == ended.load(); }, test_support::stretched_ms(3000)));
    const int begun_before = begun.load();
    owner->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return begun.load() > begun_before; }, test_support::stretched_ms(3000)));
    const int ended_before = ended.load();
    QTest::qWait(static_cast<int>(into_the_frame.count()));
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(owner.get(), &request);
    EXPECT_FALSE(let_go.load()) << "the update request waited for the frame";
    EXPECT_EQ(ended.load(), ended_before);
    EXPECT_GT(pacing->held_back(), held_before);
    go.set_value();
    holder.join();
    // The frame held back follows the one that was stuck.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.load() >= ended_before + 2; }, test_support::stretched_ms(3000)));

    owner->close_window();
    owner.reset();
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
