// Under Xvfb, in process: the main window draws with the engine's Vulkan device, an EngineImage
// shows a texture the engine filled, and closing the window hides it; no validation message.
#include <vulkan/vulkan.h>

#include "app/ui/common/engine_image.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/chrome.hpp"
#include "app/window/create_main_window.hpp"
#include "support/deadline.hpp"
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get(), test_support::stretched_ms(5000)));

    image->show(context, solid_texture(context, 200, 60, 30));
    QImage grabbed = owner->grabWindow();
    ASSERT_FALSE(grabbed.isNull());
    const QPoint inside(400 * grabbed.width() / owner->width(), 260 * grabbed.height() / owner->height());
    // The texture shows with the next frame: a loaded machine may take a while to draw it.
    const auto colour_inside = [&] { return QColor((grabbed = owner->grabWindow()).pixel(inside)).name(); };
    QTest::qWaitFor([&] { return colour_inside() == "#c83c1e"; }, test_support::stretched_ms(2000));
    EXPECT_EQ(QColor(grabbed.pixel(inside)).name(), "#c83c1e");
    // Outside the image, right of the locations panel: the develop canvas's background.
    EXPECT_EQ(QColor(grabbed.pixel(1000 * grabbed.width() / owner->width(), 600 * grabbed.height() / owner->height())).name(),
              "#0a0a09");

    // A second texture replaces the first.
    image->show(context, solid_texture(context, 20, 140, 220));
    QTest::qWaitFor([&] { return colour_inside() == "#148cdc"; }, test_support::stretched_ms(2000));
    EXPECT_EQ(QColor(grabbed.pixel(inside)).name(), "#148cdc");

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
        QTest::qWaitFor([&] { return colour_inside() == "#1ea03c"; }, test_support::stretched_ms(2000));
        EXPECT_EQ(QColor(grabbed.pixel(inside)).name(), "#1ea03c");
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

}  // namespace
}  // namespace vantrel
