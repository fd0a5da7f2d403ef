// Under Xvfb, in process: the main window draws with the engine's Vulkan device, an EngineImage
// shows a texture the engine filled, and closing the window hides it; no validation message.
#include <vulkan/vulkan.h>

#include "app/ui/common/engine_image.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/chrome.hpp"
#include "app/window/create_main_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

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
    auto window = window::create_main_window(engine, false);
    ASSERT_TRUE(window) << window.error();
    std::unique_ptr<ui::MainWindowRoot> owner(*window);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vantrel.Common\nEngineImage { width: 200; height: 120 }\n", QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto* image = qobject_cast<ui::EngineImage*>(made.get());
    ASSERT_TRUE(image) << component.errorString().toStdString();
    image->setParentItem(owner->contentItem());
    image->setPosition(QPointF(300, 200));
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));

    image->show(context, solid_texture(context, 200, 60, 30));
    QTest::qWait(200);
    const QImage grabbed = owner->grabWindow();
    ASSERT_FALSE(grabbed.isNull());
    const QPoint inside(400 * grabbed.width() / owner->width(), 260 * grabbed.height() / owner->height());
    EXPECT_EQ(QColor(grabbed.pixel(inside)).name(), "#c83c1e");
    // Outside the image, right of the locations panel: the develop canvas's background.
    EXPECT_EQ(QColor(grabbed.pixel(1000 * grabbed.width() / owner->width(), 600 * grabbed.height() / owner->height())).name(),
              "#0a0a09");

    // A second texture replaces the first.
    image->show(context, solid_texture(context, 20, 140, 220));
    QTest::qWait(200);
    EXPECT_EQ(QColor(owner->grabWindow().pixel(inside)).name(), "#148cdc");

    // The status line's readout counts frames while the window keeps rendering, and says Idle
    // once it stops.
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, owner.get(), [&] { owner->update(); });
    redraw.start(16);
    QTest::qWait(1200);
    EXPECT_TRUE(owner->frame_rate_text().endsWith(" FPS")) << owner->frame_rate_text().toStdString();
    EXPECT_TRUE(owner->frame_rate_active());
    redraw.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->frame_rate_text() == "Idle"; }, 3000));
    EXPECT_FALSE(owner->frame_rate_active());

    owner->close_window();
    EXPECT_FALSE(owner->isVisible());
    made.reset();
    owner.reset();
    context.device.poll(true);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
