#include "app/startup/qt_gpu.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSurfaceFormat>

namespace vantrel::startup {

bool platform_has_vulkan() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
}

void select_qt_backend(bool vulkan) {
    // The basic render loop renders on the UI thread. The engine and Qt share one device whose
    // one queue must never see two threads submitting at once, and the engine submits on the UI
    // thread; with Qt's threaded loop its render thread would submit concurrently. Threads that
    // render elsewhere (thumbnails, export) open their own device.
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(vulkan ? QSGRendererInterface::Vulkan : QSGRendererInterface::Software);
}

std::expected<std::unique_ptr<SharedGpu>, std::string> SharedGpu::create(const irisel::GpuHandles& handles) {
    std::unique_ptr<SharedGpu> shared(new SharedGpu);
    shared->instance_.setVkInstance(handles.instance.raw());
    if (!shared->instance_.create())
        return std::unexpected(std::string("the UI toolkit can't use the GPU's Vulkan instance"));
    shared->device_ = QQuickGraphicsDevice::fromDeviceObjects(handles.device.raw_physical(), handles.device.raw(),
                                                              static_cast<int>(handles.device.queue_family()), 0);
    return shared;
}

void request_alpha(QQuickWindow& window) {
    QSurfaceFormat format = window.format();
    format.setAlphaBufferSize(8);
    window.setFormat(format);
}

void SharedGpu::apply(QQuickWindow& window) {
    window.setVulkanInstance(&instance_);
    window.setGraphicsDevice(device_);
    request_alpha(window);
}

}  // namespace vantrel::startup
