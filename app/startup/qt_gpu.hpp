#pragma once
// The UI toolkit draws with the engine's own GPU: one Vulkan instance and one device, shared by
// the window's renderer and the editor's engine.
#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

#include "app/startup/qt_queue_routing.hpp"
#include "engine/context.hpp"

#include <QQuickGraphicsDevice>
#include <QVulkanInstance>

#include <expected>
#include <memory>
#include <string>

class QQuickWindow;

namespace vantrel::startup {

// Whether Qt renders with Vulkan here: every platform but offscreen and minimal, which only
// have Qt's software renderer.
bool platform_has_vulkan();

// Chooses the scene graph back end and render loop; call before the application object exists.
void select_qt_backend(bool vulkan);

// Qt's view of the engine's instance and device. Lives until every window is gone.
class SharedGpu {
public:
    // Wraps the engine's instance for Qt; needs the application object.
    static std::expected<std::unique_ptr<SharedGpu>, std::string> create(const irisel::GpuHandles& handles);

    // Points a window at the shared device and asks for an alpha channel (transparent corners).
    void apply(QQuickWindow& window);

private:
    SharedGpu() = default;
    QVulkanInstance instance_;
    std::unique_ptr<GatedQueue> gated_;
    QQuickGraphicsDevice device_;
};

// Asks for an alpha channel (transparent corners) when a compositor can show one: always on
// Wayland, on X11 while a compositing manager runs.
void request_alpha(QQuickWindow& window);
bool compositor_running();

}  // namespace vantrel::startup
