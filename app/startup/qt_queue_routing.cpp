/*
 * Puts a lookup of its own in place of the loader's inside Qt's platform Vulkan instance, so that
 * Qt receives wrappers for the queue calls. A wrapper finds its gate by handle in a process-wide
 * table, holds it and then makes the real call; a handle without a route goes straight through.
 * GatedQueue adds and removes the table's entries. The lookup must be routed before Qt's instance
 * is created, while a route may be added later, because wrappers search the table at call time.
 * The functions at the end give the present path the same table and gates.
 */
#include "app/startup/qt_queue_routing.hpp"

#include "app/startup/shm_present.hpp"

#include <QtGui/private/qbasicvulkanplatforminstance_p.h>
#include <QtGui/private/qvulkaninstance_p.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace vantrel::startup {
namespace {

// Vulkan calls the routed functions without a context of ours, so the gates they take are found
// by handle in this one table, the process's only one.
struct Route {
    VkDevice device;
    VkPhysicalDevice physical;
    VkQueue queue;
    // Borrowed: the gate has to outlive the route.
    irisel::gpu::QueueGate* gate;
    bool host_import;
};

struct Routes {
    // Guards the vector alone; the atomics below are read and written without it.
    std::mutex mutex;
    std::vector<Route> routes;
    std::atomic<PFN_vkGetInstanceProcAddr> instance_lookup{nullptr};
    std::atomic<PFN_vkGetDeviceProcAddr> device_lookup{nullptr};
    std::atomic<std::uint64_t> calls{0};
};

Routes& routes() {
    static Routes* table = new Routes;  // outlives every window's last frame
    return *table;
}

// Returns a copy, so the table's lock is free again before the caller waits for a gate or enters
// Vulkan. The match runs under that lock, which isn't recursive, so it must not search the table
// itself.
template <typename Match>
std::optional<Route> route_where(Match match) {
    auto& r = routes();
    std::scoped_lock lock(r.mutex);
    for (const auto& route : r.routes)
        if (match(route)) return route;
    return std::nullopt;
}

std::optional<Route> route_of(VkDevice device) {
    return route_where([device](const Route& r) { return r.device == device; });
}

irisel::gpu::QueueGate* gate_of(VkQueue queue) {
    const auto route = route_where([queue](const Route& r) { return r.queue == queue; });
    return route ? route->gate : nullptr;
}

irisel::gpu::QueueGate* gate_of(VkDevice device) {
    const auto route = route_of(device);
    return route ? route->gate : nullptr;
}

// Runs one call with the gate held, if the handle has one.
template <typename Handle, typename Call>
VkResult gated(Handle handle, Call call, irisel::gpu::QueueGate::Line line = irisel::gpu::QueueGate::Line::first) {
    irisel::gpu::QueueGate* gate = gate_of(handle);
    if (!gate) return call();
    // Relaxed is enough for a plain count that orders no other data. Calls without a route aren't
    // counted.
    routes().calls.fetch_add(1, std::memory_order_relaxed);
    irisel::gpu::QueueGate::Hold hold(*gate, line);
    return call();
}

VKAPI_ATTR VkResult VKAPI_CALL queue_submit(VkQueue queue, std::uint32_t count, const VkSubmitInfo* submits,
                                            VkFence fence) {
    return gated(queue, [&] { return vkQueueSubmit(queue, count, submits, fence); });
}

VKAPI_ATTR VkResult VKAPI_CALL queue_submit2(VkQueue queue, std::uint32_t count, const VkSubmitInfo2* submits,
                                             VkFence fence) {
    return gated(queue, [&] { return vkQueueSubmit2(queue, count, submits, fence); });
}

VKAPI_ATTR VkResult VKAPI_CALL queue_bind_sparse(VkQueue queue, std::uint32_t count, const VkBindSparseInfo* binds,
                                                 VkFence fence) {
    return gated(queue, [&] { return vkQueueBindSparse(queue, count, binds, fence); });
}

VKAPI_ATTR VkResult VKAPI_CALL queue_wait_idle(VkQueue queue) {
    return gated(queue, [&] { return vkQueueWaitIdle(queue); });
}

// Takes no gate here: the present path takes it for its own steps, through submit_through_gate and
// present_through_gate.
VKAPI_ATTR VkResult VKAPI_CALL queue_present(VkQueue queue, const VkPresentInfoKHR* info) {
    return shm_present::present(queue, info);
}

VKAPI_ATTR VkResult VKAPI_CALL device_wait_idle(VkDevice device) {
    return gated(device, [&] { return vkDeviceWaitIdle(device); });
}

// The gated version of a queue call, or null for any other function.
PFN_vkVoidFunction gated_function(const char* name) {
    struct Entry {
        const char* name;
        PFN_vkVoidFunction function;
    };
    // The core and KHR names of vkQueueSubmit2 have the same signature and share a wrapper. Names
    // are compared whole, so a queue call under another name has to be listed as well to be gated.
    static const Entry entries[] = {
        {"vkQueueSubmit", reinterpret_cast<PFN_vkVoidFunction>(&queue_submit)},
        {"vkQueueSubmit2", reinterpret_cast<PFN_vkVoidFunction>(&queue_submit2)},
        {"vkQueueSubmit2KHR", reinterpret_cast<PFN_vkVoidFunction>(&queue_submit2)},
        {"vkQueueBindSparse", reinterpret_cast<PFN_vkVoidFunction>(&queue_bind_sparse)},
        {"vkQueueWaitIdle", reinterpret_cast<PFN_vkVoidFunction>(&queue_wait_idle)},
        {"vkQueuePresentKHR", reinterpret_cast<PFN_vkVoidFunction>(&queue_present)},
        {"vkDeviceWaitIdle", reinterpret_cast<PFN_vkVoidFunction>(&device_wait_idle)},
    };
    if (!name) return nullptr;
    for (const auto& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.function;
    // The present path may replace functions of its own; null from here sends the caller on to the
    // real lookup.
    return shm_present::function(name);
}

// Wrappers are handed out whatever the device, even one that has no route yet. Other names go to
// the real device lookup that instance_lookup stored, and give null if there is none.
VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL device_lookup(VkDevice device, const char* name) {
    if (auto gated = gated_function(name)) return gated;
    auto real = routes().device_lookup.load();
    return real ? real(device, name) : nullptr;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL instance_lookup(VkInstance instance, const char* name) {
    auto real = routes().instance_lookup.load();
    if (!real) return nullptr;
    // Device functions fetched through the real vkGetDeviceProcAddr would bypass the wrappers, so
    // that name is answered with device_lookup, after the real one has been kept for it.
    if (name && std::strcmp(name, "vkGetDeviceProcAddr") == 0) {
        if (!routes().device_lookup.load())
            routes().device_lookup.store(reinterpret_cast<PFN_vkGetDeviceProcAddr>(real(instance, name)));
        return reinterpret_cast<PFN_vkVoidFunction>(&device_lookup);
    }
    if (auto gated = gated_function(name)) return gated;
    return real(instance, name);
}

// The platform instance keeps the loader's lookup in a protected member.
struct LookupSlot : QBasicPlatformVulkanInstance {
    // Naming the member through the derived class satisfies the protected access, and the
    // resulting pointer to member works on any base object, so the instance needn't be a
    // LookupSlot. The reference lets the caller overwrite the slot.
    static PFN_vkGetInstanceProcAddr& of(QBasicPlatformVulkanInstance& instance) {
        return instance.*(&LookupSlot::m_vkGetInstanceProcAddr);
    }
};

}  // namespace

std::expected<void, std::string> route_queue_calls(QVulkanInstance& instance) {
    QVulkanInstancePrivate* d = QVulkanInstancePrivate::get(&instance);
    // Makes Qt load its platform instance now, ahead of create, so that there is a lookup to
    // replace.
    if (!d || !d->ensureVulkan()) return std::unexpected(std::string("the UI toolkit found no Vulkan"));
    auto* platform = dynamic_cast<QBasicPlatformVulkanInstance*>(d->platformInst.data());
    if (!platform) return std::unexpected(std::string("the UI toolkit's Vulkan can't be routed through the engine's queue"));
    PFN_vkGetInstanceProcAddr& slot = LookupSlot::of(*platform);
    if (!slot) return std::unexpected(std::string("the UI toolkit's Vulkan has no function lookup"));
    // An instance already routed is left alone: storing instance_lookup as the real lookup would
    // make it call itself without end.
    if (slot != &instance_lookup) {
        PFN_vkGetInstanceProcAddr expected = nullptr;
        // The first loader lookup is kept for the whole process, and later instances share it. It
        // is stored before the slot changes, so instance_lookup finds it from its first call.
        routes().instance_lookup.compare_exchange_strong(expected, slot);
        slot = &instance_lookup;
    }
    return {};
}

GatedQueue::GatedQueue(VkDevice device, VkPhysicalDevice physical, VkQueue queue, irisel::gpu::QueueGate& gate,
                       bool imports_host_memory)
    : device_(device) {
    auto& r = routes();
    std::scoped_lock lock(r.mutex);
    r.routes.push_back({device, physical, queue, &gate, imports_host_memory});
}

// Removes the routes by device. A call under way may still hold a copy of its route, so the
// windows must have stopped drawing by now; later calls with these handles run without a gate.
GatedQueue::~GatedQueue() {
    auto& r = routes();
    std::scoped_lock lock(r.mutex);
    std::erase_if(r.routes, [this](const Route& route) { return route.device == device_; });
}

std::uint64_t gated_qt_calls() { return routes().calls.load(); }

VkPhysicalDevice physical_device_of(VkDevice device) {
    const auto route = route_of(device);
    return route ? route->physical : VK_NULL_HANDLE;
}

VkQueue queue_of(VkDevice device) {
    const auto route = route_of(device);
    return route ? route->queue : VK_NULL_HANDLE;
}

bool device_imports_host_memory(VkDevice device) {
    const auto route = route_of(device);
    return route && route->host_import;
}

VkResult submit_through_gate(VkQueue queue, std::uint32_t count, const VkSubmitInfo* submits, VkFence fence) {
    return queue_submit(queue, count, submits, fence);
}

// With a route, the signal is handed to the gate's send instead of taking a Hold, which is why it
// doesn't wait here and isn't counted in gated_qt_calls.
VkResult signal_in_line(VkQueue queue, VkSemaphore semaphore, VkFence fence) {
    irisel::gpu::QueueGate::Submission signal;
    signal.timeline_signals[0].semaphore = semaphore;
    signal.fence = fence;
    if (irisel::gpu::QueueGate* gate = gate_of(queue)) return gate->send(signal);
    VkSubmitInfo info{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    // A null semaphore makes the count 0, and Vulkan then ignores the pointer; the submission
    // carries the fence alone.
    info.signalSemaphoreCount = semaphore ? 1 : 0;
    info.pSignalSemaphores = &semaphore;
    return vkQueueSubmit(queue, 1, &info, fence);
}

VkResult present_through_gate(VkQueue queue, const VkPresentInfoKHR* info) {
    // A present waits for the work queued before it: the engine's line goes after it.
    return gated(queue, [&] { return vkQueuePresentKHR(queue, info); }, irisel::gpu::QueueGate::Line::after);
}

}  // namespace vantrel::startup
