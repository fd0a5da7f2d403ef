/*
 * Makes the GPU device and the Qt application on the first call of shared() and hands the same
 * ones to later callers. Windows get that device through a hook, so a texture filled by texture_of
 * lives on the device they draw with. A test calls shared() before it builds Qt objects that need
 * an application.
 */
#pragma once
// The Xvfb tests run in one process: one application and one shared device for all of them, as
// in vantrel itself.
#include <vulkan/vulkan.h>

#include "app/startup/qt_gpu.hpp"
#include "engine/context.hpp"
#include "app/ui/window/main_window_root.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace vantrel {

// One application and one shared device for the program, as in vantrel itself.
struct Shared {
    irisel::GpuHandles gpu;
    std::unique_ptr<startup::SharedGpu> qt_gpu;
};

inline Shared& shared() {
    static Shared* s = [] {
        auto gpu = irisel::request_gpu();
        if (!gpu) {
            ADD_FAILURE() << "no GPU: " << gpu.error().message();
            // Ends the whole test program, not just the running test.
            std::abort();
        }
        startup::select_qt_backend(true);
        // QGuiApplication keeps references to argc and argv for its whole life, so they are static
        // and outlive this lambda.
        static int argc = 1;
        static char name[] = "ui_xvfb_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        auto made = startup::SharedGpu::create(*gpu);
        if (!made) std::abort();
        auto* out = new Shared{*gpu, std::move(*made)};
        // Captures out, since s is still being initialised here; the object is never deleted, so
        // the hook's pointer stays valid.
        ui::MainWindowRoot::set_attributes_hook([out](QQuickWindow& w) { out->qt_gpu->apply(w); });
        return out;
    }();
    return *s;
}

// An rgba8unorm texture holding the image, made and filled on the shared device.
inline irisel::gpu::Texture texture_of(const irisel::GpuContext& context, const QImage& image) {
    using namespace irisel::gpu;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const auto width = static_cast<std::uint32_t>(rgba.width()), height = static_cast<std::uint32_t>(rgba.height());
    TextureDescriptor descriptor;
    descriptor.label = "photo";
    descriptor.size = {width, height, 1};
    descriptor.format = TextureFormat::rgba8unorm;
    descriptor.usage = TextureUsage::texture_binding | TextureUsage::copy_src | TextureUsage::copy_dst;
    Texture texture = context.device.create_texture(descriptor);
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    // Row by row, because a QImage's scan lines may be padded while the upload expects tight rows:
    // at width 1800 each takes 7200 bytes and row 2 starts at 14400.
    for (std::uint32_t row = 0; row < height; ++row) {
        std::memcpy(pixels.data() + std::size_t{row} * width * 4, rgba.constScanLine(static_cast<int>(row)), width * 4);
    }
    context.queue.write_texture({texture, 0, {}}, std::as_bytes(std::span(pixels)), {0, width * 4, height},
                                {width, height, 1});
    context.queue.submit(context.device.create_command_encoder("upload the photo").finish());
    return texture;
}

inline void expect_no_validation_messages(const Shared& s) {
    // The instance serves the whole process, so a message needn't come from the calling test.
    const auto& messages = s.gpu.instance.validation_messages();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
}

}  // namespace vantrel
