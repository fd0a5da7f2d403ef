#include "app/startup/qt_gpu.hpp"

#include "app/startup/render_pacing.hpp"
#include "base/log.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vantrel::startup {

bool platform_has_vulkan() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
}

void select_qt_backend(bool vulkan) {
    // Qt's threaded render loop rasterises, submits and presents on a render thread, so the UI
    // thread never waits for a frame; the queue it shares with the engine is serialised by the
    // engine's queue gate (see qt_queue_routing.hpp). QSG_RENDER_LOOP=basic set outside brings
    // back the loop that renders on the UI thread. Qt's software renderer (offscreen) keeps the
    // basic loop. Threads that render elsewhere (thumbnails, export) open their own device.
    if (!vulkan || qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", vulkan ? "threaded" : "basic");
    QQuickWindow::setGraphicsApi(vulkan ? QSGRendererInterface::Vulkan : QSGRendererInterface::Software);
}

std::expected<std::unique_ptr<SharedGpu>, std::string> SharedGpu::create(const irisel::GpuHandles& handles) {
    std::unique_ptr<SharedGpu> shared(new SharedGpu);
    // Qt's calls into the queue are gated before Qt looks any of them up.
    if (auto routed = route_queue_calls(shared->instance_); !routed) {
        // Without the gate two threads could enter the queue at once: Qt renders on this one.
        base::log::warn("vantrel::gpu", "Qt renders on the UI thread: {}", routed.error());
        qputenv("QSG_RENDER_LOOP", "basic");
    }
    shared->instance_.setVkInstance(handles.instance.raw());
    if (!shared->instance_.create())
        return std::unexpected(std::string("the UI toolkit can't use the GPU's Vulkan instance"));
    shared->gated_ = std::make_unique<GatedQueue>(handles.device.raw(), handles.device.raw_physical(),
                                                  handles.device.raw_queue(), handles.device.queue_gate(),
                                                  handles.device.imports_host_memory());
    shared->device_ = QQuickGraphicsDevice::fromDeviceObjects(handles.device.raw_physical(), handles.device.raw(),
                                                              static_cast<int>(handles.device.queue_family()), 0);
    return shared;
}

bool compositor_running() {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = "_NET_WM_CM_S0";
    auto atom_cookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.constData());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atom_cookie, nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false;
    auto owner_cookie = xcb_get_selection_owner(connection, selection);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection, owner_cookie, nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return running;
}

void request_alpha(QQuickWindow& window) {
    // Without a compositor an alpha channel shows nothing through: the corners would be black
    // either way, and X servers don't return a depth-32 window's pixels from the root.
    if (!compositor_running()) return;
    QSurfaceFormat format = window.format();
    format.setAlphaBufferSize(8);
    window.setFormat(format);
}

void SharedGpu::apply(QQuickWindow& window) {
    RenderPacing::install(window);
    window.setVulkanInstance(&instance_);
    window.setGraphicsDevice(device_);
    request_alpha(window);
}

}  // namespace vantrel::startup
