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
    GatedQueue(VkDevice device, VkPhysicalDevice physical, VkQueue queue, irisel::gpu::QueueGate& gate,
               bool imports_host_memory);
    ~GatedQueue();
    GatedQueue(const GatedQueue&) = delete;
    GatedQueue& operator=(const GatedQueue&) = delete;

private:
    VkDevice device_;
};

// How many of Qt's queue calls went through a gate (tests).
std::uint64_t gated_qt_calls();

// For the present path (shm_present.hpp), of a device or queue that GatedQueue routes (null or
// false for any other): its physical device, its queue, whether it imports host memory; a
// submission and the driver's present, each with the queue's gate held.
VkPhysicalDevice physical_device_of(VkDevice device);
VkQueue queue_of(VkDevice device);
bool device_imports_host_memory(VkDevice device);
VkResult submit_through_gate(VkQueue queue, std::uint32_t count, const VkSubmitInfo* submits, VkFence fence);
// Signals a semaphore and a fence (either may be null) without waiting for the gate: in line
// behind whoever holds it, as the engine's submissions go.
VkResult signal_in_line(VkQueue queue, VkSemaphore semaphore, VkFence fence);
VkResult present_through_gate(VkQueue queue, const VkPresentInfoKHR* info);

}  // namespace vantrel::startup
