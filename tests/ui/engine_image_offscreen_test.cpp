// Under the offscreen platform (Qt's software renderer) an EngineImage shows a read-back copy
// of the engine's texture.
#include <vulkan/vulkan.h>

#include "app/ui/common/engine_image.hpp"

#include <QGuiApplication>
#include <QQuickWindow>

namespace vantrel::ui {
namespace {

// Fills a small texture on the engine's GPU, gives it to an EngineImage in a window that Qt draws
// in software, and compares colours twice: in the copy the item holds straight after show(), and
// in the grabbed window. The last step checks that clear() drops that copy.
TEST(EngineImageOffscreen, ShowsAReadBackCopyOfTheTexture) {
    // Has to run before the first QQuickWindow exists, because Qt settles the scene graph's
    // graphics API then.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // QGuiApplication keeps a reference to argc, so the variable is declared before app and
    // outlives it.
    int argc = 1;
    char name[] = "engine_image_offscreen_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    auto gpu = irisel::request_gpu();
    ASSERT_TRUE(gpu);
    irisel::GpuContext context(gpu->adapter, gpu->device, gpu->queue);

    using namespace irisel::gpu;
    TextureDescriptor descriptor;
    descriptor.label = "read-back test image";
    descriptor.size = {33, 5, 1};  // rows that aren't a multiple of 256 bytes
    descriptor.format = TextureFormat::rgba8unorm;
    descriptor.usage = TextureUsage::texture_binding | TextureUsage::copy_src | TextureUsage::copy_dst;
    Texture texture = context.device.create_texture(descriptor);
    std::vector<std::uint8_t> pixels(33 * 5 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 10;
        pixels[i + 1] = 200;
        pixels[i + 2] = 90;
        pixels[i + 3] = 255;
    }
    // Red byte of pixel (32, 4), at index 164 × 4 = 656. Rows of 33 × 4 = 132 bytes read back with
    // a wrong pitch would put another pixel there.
    pixels[(4 * 33 + 32) * 4] = 250;  // the last pixel differs
    context.queue.write_texture({texture, 0, {}}, std::as_bytes(std::span(pixels)), {0, 33 * 4, 5}, {33, 5, 1});

    QQuickWindow window;
    window.resize(200, 100);
    EngineImage image(window.contentItem());
    image.setSize(QSizeF(66, 10));
    image.show(context, texture);
    // The window isn't shown yet, so the copy must exist without a frame having been drawn.
    ASSERT_EQ(image.read_back().size(), QSize(33, 5));
    EXPECT_EQ(QColor(image.read_back().pixel(0, 0)).name(), "#0ac85a");
    EXPECT_EQ(QColor(image.read_back().pixel(32, 4)).name(), "#fac85a");

    window.show();
    const QImage grabbed = window.grabWindow();
    // The item is twice the texture's size, so (10, 3) falls well inside the area of the common
    // colour: 10, 200, 90 is #0ac85a.
    EXPECT_EQ(QColor(grabbed.pixel(10, 3)).name(), "#0ac85a");

    image.clear();
    EXPECT_TRUE(image.read_back().isNull());
}

}  // namespace
}  // namespace vantrel::ui
