#pragma once
// Qt's renderer submits and presents from its render thread while the engine submits from the
// UI thread, to the one queue of the one device they share. Vulkan lets one thread at a time into
// a queue: every queue call of Qt's goes through the engine's queue gate, the serialisation point
// of both sides. Qt looks its Vulkan functions up through its platform instance; the lookup is
// routed here so that Qt gets gated versions of the queue calls.
#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

#include "engine/gpu/queue_gate.hpp"

#include <QVulkanInstance>

#include <expected>
#include <string>

namespace vantrel::startup {

// Routes the lookups of an instance not created yet; call before QVulkanInstance::create.
std::expected<void, std::string> route_queue_calls(QVulkanInstance& instance);

// While it lives, Qt's calls into the queue (and its waits on the whole device) hold the gate.
class GatedQueue {
public:
    GatedQueue(VkDevice device, VkQueue queue, irisel::gpu::QueueGate& gate);
    ~GatedQueue();
    GatedQueue(const GatedQueue&) = delete;
    GatedQueue& operator=(const GatedQueue&) = delete;

private:
    VkDevice device_;
};

// How many of Qt's queue calls went through a gate (tests).
std::uint64_t gated_qt_calls();

}  // namespace vantrel::startup
