/*
 * Opens a logical Vulkan device with one queue for an adapter and runs its life: error scopes,
 * loss, polling and teardown. request_device fills a shared DeviceState step by step and wraps it
 * in a DeviceOwner. When the owner goes, shutdown waits for the GPU and settles pending callbacks,
 * while the Vulkan objects live until the last holder of the state lets go. mutex guards queued
 * work and serials, error_mutex the scopes and the callbacks for errors and loss, hook_mutex the
 * command hook. Functions here release their own lock before running callbacks, except that the
 * command hook runs under hook_mutex.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/log.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/state.hpp"
#include "engine/gpu/vk_util.hpp"

namespace irisel::gpu {
namespace {

bool has_device_extension(VkPhysicalDevice physical, const char* name) {
    std::uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(physical, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateDeviceExtensionProperties(physical, nullptr, &count, extensions.data());
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

}  // namespace

base::Result<Device> Adapter::request_device(const DeviceDescriptor& descriptor) const {
    std::uint32_t family_count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physical_, &family_count, nullptr);
    std::vector<VkQueueFamilyProperties> families(family_count);
    vkGetPhysicalDeviceQueueFamilyProperties(physical_, &family_count, families.data());
    // One queue for everything: the first family with graphics and compute (which implies transfer).
    std::optional<std::uint32_t> family;
    for (std::uint32_t i = 0; i < family_count; ++i) {
        auto flags = families[i].queueFlags;
        if ((flags & VK_QUEUE_GRAPHICS_BIT) && (flags & VK_QUEUE_COMPUTE_BIT)) {
            family = i;
            break;
        }
    }
    if (!family) return base::fail("the adapter has no queue for both graphics and compute");

    // Every core feature the adapter reports, robust buffer and image access among them.
    bool robustness2 = has_device_extension(physical_, VK_EXT_ROBUSTNESS_2_EXTENSION_NAME);
    VkPhysicalDeviceRobustness2FeaturesEXT r2{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ROBUSTNESS_2_FEATURES_EXT};
    VkPhysicalDeviceVulkan13Features f13{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES};
    VkPhysicalDeviceVulkan12Features f12{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES, &f13};
    VkPhysicalDeviceVulkan11Features f11{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES, &f12};
    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, &f11};
    // Linked only when the adapter has the extension; the chain then runs features, f11, f12, f13,
    // r2.
    if (robustness2) f13.pNext = &r2;
    // The query fills the same chain that vkCreateDevice gets below, so whatever the adapter
    // reports is switched on unless it is cleared in between.
    vkGetPhysicalDeviceFeatures2(physical_, &features);
    // Protected memory asks for protected queues, which this layer never creates.
    f11.protectedMemory = VK_FALSE;
    if (!f13.synchronization2 || !f12.timelineSemaphore)
        return base::fail("the adapter lacks synchronization2 or timeline semaphores");
    // Vulkan allows robustBufferAccess2 only together with robustBufferAccess.
    if (robustness2 && !features.features.robustBufferAccess) r2.robustBufferAccess2 = VK_FALSE;

    std::vector<const char*> extensions;
    // A feature struct in the chain needs its extension enabled, so this follows the same flag as
    // r2.
    if (robustness2) extensions.push_back(VK_EXT_ROBUSTNESS_2_EXTENSION_NAME);
    // The UI toolkit presents with the engine's device (the instance has the surface extensions).
    if (instance_->surfaces && has_device_extension(physical_, VK_KHR_SWAPCHAIN_EXTENSION_NAME))
        extensions.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
    // Its swapchain images may then live in memory the window system shares (a software device's).
    const bool host_import = instance_->surfaces && has_device_extension(physical_, VK_EXT_EXTERNAL_MEMORY_HOST_EXTENSION_NAME);
    if (host_import) extensions.push_back(VK_EXT_EXTERNAL_MEMORY_HOST_EXTENSION_NAME);

    float priority = 1.0f;
    VkDeviceQueueCreateInfo queue_info{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    queue_info.queueFamilyIndex = *family;
    queue_info.queueCount = 1;
    queue_info.pQueuePriorities = &priority;

    VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO, &features};
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue_info;
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();

    // Made before the device so that an early return further down cleans up through ~DeviceState,
    // which tests the handles that may not exist yet.
    auto state = std::make_shared<detail::DeviceState>();
    state->instance = instance_;
    state->physical = physical_;
    state->queue_family = *family;
    state->label = descriptor.label;
    VkResult result = vkCreateDevice(physical_, &info, nullptr, &state->device);
    if (result != VK_SUCCESS) return base::fail(fmt::format("vkCreateDevice failed: {}", vk_result_name(result)));
    vkGetDeviceQueue(state->device, *family, 0, &state->queue);
    state->gate = std::make_unique<QueueGate>(state->queue);
    state->host_import = host_import;
    state->output_layer = f12.shaderOutputLayer == VK_TRUE;
    vkGetPhysicalDeviceMemoryProperties(physical_, &state->memory_properties);
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(physical_, &properties);
    state->vk_limits = properties.limits;
    state->limits = limits_of(physical_);
    // Timestamps need both the device-wide limit and valid bits on the chosen family; otherwise
    // timestamps stays empty and the slice timing below is skipped.
    if (properties.limits.timestampComputeAndGraphics && families[*family].timestampValidBits > 0)
        state->timestamps = TimestampSupport{properties.limits.timestampPeriod, families[*family].timestampValidBits};
    state->name_object(VK_OBJECT_TYPE_DEVICE, reinterpret_cast<std::uint64_t>(state->device), descriptor.label);

    VkSemaphoreTypeCreateInfo type_info{VK_STRUCTURE_TYPE_SEMAPHORE_TYPE_CREATE_INFO};
    type_info.semaphoreType = VK_SEMAPHORE_TYPE_TIMELINE;
    type_info.initialValue = 0;
    VkSemaphoreCreateInfo semaphore_info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO, &type_info};
    result = vkCreateSemaphore(state->device, &semaphore_info, nullptr, &state->timeline);
    // Both semaphores start at 0 and share one description. The second is tried only if the first
    // worked, so result keeps the first failure.
    if (result == VK_SUCCESS) result = vkCreateSemaphore(state->device, &semaphore_info, nullptr, &state->slicing.timeline);
    if (result != VK_SUCCESS) return base::fail(fmt::format("vkCreateSemaphore failed: {}", vk_result_name(result)));
    // Slice timing is optional: if the pool or its buffer cannot be made, device creation goes on
    // with times left null.
    if (state->timestamps) {
        VkQueryPoolCreateInfo times{VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO};
        times.queryType = VK_QUERY_TYPE_TIMESTAMP;
        times.queryCount = 2;
        if (vkCreateQueryPool(state->device, &times, nullptr, &state->slicing.times) != VK_SUCCESS)
            state->slicing.times = VK_NULL_HANDLE;
        if (state->slicing.times && !state->make_slice_times_buffer()) {
            vkDestroyQueryPool(state->device, state->slicing.times, nullptr);
            state->slicing.times = VK_NULL_HANDLE;
        }
    }
    VkCommandPoolCreateInfo pool_info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    pool_info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT | VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    pool_info.queueFamilyIndex = *family;
    result = vkCreateCommandPool(state->device, &pool_info, nullptr, &state->command_pool);
    if (result != VK_SUCCESS) return base::fail(fmt::format("vkCreateCommandPool failed: {}", vk_result_name(result)));
    state->pool = std::make_unique<detail::MemoryPool>(state->device, state->memory_properties,
                                                       properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU);
    state->staging = std::make_unique<detail::StagingBelt>(*state);
    return Device(std::make_shared<detail::DeviceOwner>(std::move(state)));
}

namespace detail {

// Shuts the device down but does not destroy it: encoders and others may still hold the state.
DeviceOwner::~DeviceOwner() {
    if (state) state->shutdown();
}

// Gives the error to the innermost scope of its kind opened by the same thread, else to the
// uncaptured callback. With a validation scope under an out_of_memory scope, a validation error
// passes over the top one and lands in the lower.
void DeviceState::report(ErrorType type, std::string message) {
    std::function<void(const Error&)> callback;
    {
        std::scoped_lock lock(error_mutex);
        if (lost) return;  // a lost device reports nothing more
        ErrorFilter filter = type == ErrorType::validation      ? ErrorFilter::validation
                             : type == ErrorType::out_of_memory ? ErrorFilter::out_of_memory
                                                                : ErrorFilter::internal;
        const auto thread = std::this_thread::get_id();
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
            if (it->filter != filter || it->thread != thread) continue;
            // A scope keeps its first error; later ones of that kind are swallowed, not passed
            // outwards.
            if (!it->error) it->error = Error{type, std::move(message)};
            return;
        }
        // Copied so it can run after the lock is gone: it may then push scopes or replace itself
        // without blocking on error_mutex.
        callback = uncaptured;
    }
    if (callback) callback(Error{type, std::move(message)});
}

void DeviceState::report_vk(VkResult result, const std::string& what) {
    if (result == VK_ERROR_DEVICE_LOST) {
        lose(DeviceLostReason::unknown, fmt::format("{}: {}", what, vk_result_name(result)));
    } else if (result == VK_ERROR_OUT_OF_DEVICE_MEMORY || result == VK_ERROR_OUT_OF_HOST_MEMORY) {
        report(ErrorType::out_of_memory, fmt::format("{}: {}", what, vk_result_name(result)));
    } else {
        report(ErrorType::internal, fmt::format("{}: {}", what, vk_result_name(result)));
    }
}

// Only the first loss counts. The callback is moved out under the lock, so it runs at most once,
// and what it captured is released when this returns.
void DeviceState::lose(DeviceLostReason reason, std::string message) {
    std::function<void(DeviceLostReason, const std::string&)> callback;
    {
        std::scoped_lock lock(error_mutex);
        if (lost) return;
        lost = true;
        callback = std::move(lost_callback);
        lost_callback = nullptr;
    }
    if (callback) callback(reason, message);
}

// Returns the first allowed type with required and preferred flags, else the first with the
// required ones, else nothing. Bits 0b110 rule out type 0; if type 1 has only the required flags
// and type 2 has both, 2 is returned.
std::optional<std::uint32_t> DeviceState::memory_type(std::uint32_t bits, VkMemoryPropertyFlags required,
                                                      VkMemoryPropertyFlags preferred) const {
    std::optional<std::uint32_t> fallback;
    for (std::uint32_t i = 0; i < memory_properties.memoryTypeCount; ++i) {
        if (!(bits & (1u << i))) continue;
        auto flags = memory_properties.memoryTypes[i].propertyFlags;
        if ((flags & required) != required) continue;
        if ((flags & preferred) == preferred) return i;
        if (!fallback) fallback = i;
    }
    return fallback;
}

// A limit of zero counts as unknown and sets no bound. The heap behind the type caps the result: a
// 4 GiB limit with a 2 GiB heap gives 2 GiB.
std::uint64_t DeviceState::largest_allocation(std::uint32_t type) const {
    std::uint64_t most = limits.max_allocation_size > 0 ? limits.max_allocation_size : UINT64_MAX;
    if (type < memory_properties.memoryTypeCount)
        most = std::min(most, memory_properties.memoryHeaps[memory_properties.memoryTypes[type].heapIndex].size);
    return most;
}

// Returns true only with the buffer bound and mapped; on failure nothing is left over and the
// handles are null again.
bool DeviceState::make_slice_times_buffer() {
    auto& s = slicing;
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    // Room for two 64-bit timestamps, 16 bytes, to match the pool's two queries.
    info.size = 2 * sizeof(std::uint64_t);
    info.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(device, &info, nullptr, &s.times_buffer) != VK_SUCCESS) return false;
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device, s.times_buffer, &requirements);
    const auto type = memory_type(requirements.memoryTypeBits,
                                  VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, 0);
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = requirements.size;
    allocate.memoryTypeIndex = type.value_or(0);
    void* host = nullptr;
    if (!type || vkAllocateMemory(device, &allocate, nullptr, &s.times_memory) != VK_SUCCESS ||
        vkBindBufferMemory(device, s.times_buffer, s.times_memory, 0) != VK_SUCCESS ||
        vkMapMemory(device, s.times_memory, 0, VK_WHOLE_SIZE, 0, &host) != VK_SUCCESS) {
        vkDestroyBuffer(device, s.times_buffer, nullptr);
        if (s.times_memory) vkFreeMemory(device, s.times_memory, nullptr);
        // Nulled because ~DeviceState destroys whichever of these handles is not null.
        s.times_buffer = VK_NULL_HANDLE;
        s.times_memory = VK_NULL_HANDLE;
        return false;
    }
    s.times_host = static_cast<const std::uint64_t*>(host);
    return true;
}

void DeviceState::name_object(VkObjectType type, std::uint64_t handle, const std::string& name) const {
    if (!instance->set_object_name || name.empty() || !handle) return;
    VkDebugUtilsObjectNameInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT};
    info.objectType = type;
    info.objectHandle = handle;
    info.pObjectName = name.c_str();
    // Must be a named variable: it has to live across the call, and a temporary would be gone
    // before it.
    const auto names = instance->hold_names();
    instance->set_object_name(device, &info);
}

// Brings the device to rest: waits for the GPU, marks submitted work complete, aborts pending maps
// and drops writes not flushed. Vulkan objects are left to ~DeviceState.
void DeviceState::shutdown() {
    std::vector<std::function<void()>> callbacks;
    {
        std::scoped_lock lock(mutex);
        // Sliced work not sent yet is dropped: nobody is left to see it.
        slicing.backlog.clear();
        if (device) {
            // Vulkan wants no other thread on the queue during the wait, which the gate provides.
            // mutex is taken before the gate here.
            QueueGate::Hold hold(*gate);
            vkDeviceWaitIdle(device);
        }
        // The device is idle now, so all submitted work counts as complete and retire_completed
        // can let it go.
        completed_serial = submitted_serial;
        retire_completed();
        for (auto& map : pending_maps) {
            if (map.buffer->map_state == MapState::pending) map.buffer->map_state = MapState::unmapped;
            callbacks.push_back([cb = std::move(map.callback)] {
                if (cb) cb(MapStatus::aborted);
            });
        }
        pending_maps.clear();
        for (auto& done : pending_done) callbacks.push_back(std::move(done.callback));
        pending_done.clear();
        pending_writes = std::make_shared<CommandBufferState>();
        if (staging) staging->clear();
        // Resources still held elsewhere keep their ranges; the empty blocks go now.
        if (pool) pool->trim();
    }
    // Run without the mutex, so a callback may call back into the device.
    for (auto& c : callbacks)
        if (c) c();
}

DeviceState::~DeviceState() {
    if (!device) return;
    if (gate) {
        QueueGate::Hold hold(*gate);
        vkDeviceWaitIdle(device);
    } else {
        vkDeviceWaitIdle(device);
    }
    // Children go before the device, as Vulkan requires, and staging before the pool, the reverse
    // of their creation.
    in_flight.clear();
    staging.reset();
    pool.reset();
    if (command_pool) vkDestroyCommandPool(device, command_pool, nullptr);
    if (timeline) vkDestroySemaphore(device, timeline, nullptr);
    if (slicing.timeline) vkDestroySemaphore(device, slicing.timeline, nullptr);
    if (slicing.times) vkDestroyQueryPool(device, slicing.times, nullptr);
    if (slicing.times_buffer) vkDestroyBuffer(device, slicing.times_buffer, nullptr);
    if (slicing.times_memory) vkFreeMemory(device, slicing.times_memory, nullptr);
    vkDestroyDevice(device, nullptr);
}

}  // namespace detail

Limits Device::limits() const { return owner_->state->limits; }

void Device::push_error_scope(ErrorFilter filter) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.error_mutex);
    s.scopes.push_back({filter, std::nullopt, std::this_thread::get_id()});
}

// Takes the calling thread's newest scope, even if other threads pushed later ones. Nothing is
// returned when the scope caught no error; a pop without a push returns an error directly and
// bypasses the callback.
std::optional<Error> Device::pop_error_scope() const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.error_mutex);
    const auto thread = std::this_thread::get_id();
    const auto last = std::find_if(s.scopes.rbegin(), s.scopes.rend(), [&](const auto& scope) { return scope.thread == thread; });
    if (last == s.scopes.rend()) return Error{ErrorType::validation, "pop_error_scope without a matching push"};
    auto error = std::move(last->error);
    // base() of a reverse iterator points one element further on, so it takes the next one. With
    // scopes A, B, C and last at B, last.base() is C and std::next(last).base() is B.
    s.scopes.erase(std::next(last).base());
    return error;
}

void Device::set_uncaptured_error_callback(std::function<void(const Error&)> callback) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.error_mutex);
    s.uncaptured = std::move(callback);
}

void Device::set_command_hook(std::function<void(RecordedCommand, const std::string&)> hook) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.hook_mutex);
    s.command_hook = std::move(hook);
}

// The hook runs with hook_mutex held, so once set_command_hook returns the former hook is not
// running on another thread. It must not record commands or set a hook itself, since both take the
// same mutex.
void detail::DeviceState::recorded(RecordedCommand kind, const std::string& label) {
    std::scoped_lock lock(hook_mutex);
    if (command_hook) command_hook(kind, label);
}

void Device::set_device_lost_callback(std::function<void(DeviceLostReason, const std::string&)> callback) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.error_mutex);
    s.lost_callback = std::move(callback);
}

bool Device::poll(bool wait) const {
    auto& s = *owner_->state;
    std::vector<std::function<void()>> callbacks;
    bool empty;
    {
        std::scoped_lock lock(s.mutex);
        if (wait) {
            // Flushed first, so that submitted_serial, read afterwards, covers what the flush
            // submits.
            s.flush_pending_writes_locked();
            s.wait_for(s.submitted_serial);
        } else {
            s.send_slice_locked();
        }
        s.retire_completed();
        callbacks = s.collect_callbacks_locked();
        // Taken before the callbacks run; work they submit is not reflected in the result.
        empty = s.completed_serial >= s.submitted_serial;
    }
    for (auto& c : callbacks)
        if (c) c();
    return empty;
}

// Finishes the work and lets its callbacks run before the loss is announced, because report goes
// silent once lost is set. The inner block frees mutex, which poll takes itself. Vulkan objects
// are not destroyed here.
void Device::destroy() const {
    auto& s = *owner_->state;
    {
        std::scoped_lock lock(s.mutex);
        s.flush_pending_writes_locked();
        s.wait_for(s.submitted_serial);
    }
    poll(false);
    s.lose(DeviceLostReason::destroyed, "Device was destroyed");
}

std::uint64_t Device::allocated_memory() const { return owner_->state->pool->allocated_bytes(); }

void Device::release_unused_memory() const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    s.retire_completed();
    if (s.staging) s.staging->release_idle();
    if (s.pool) s.pool->release_unused();
}

VkDevice Device::raw() const { return owner_->state->device; }
VkPhysicalDevice Device::raw_physical() const { return owner_->state->physical; }
// Shared with the engine's own submissions: hold queue_gate while using it, since Vulkan wants one
// thread at a time on a queue.
VkQueue Device::raw_queue() const { return owner_->state->queue; }
bool Device::imports_host_memory() const { return owner_->state->host_import; }
bool Device::draws_to_layers() const { return owner_->state->output_layer; }
QueueGate& Device::queue_gate() const { return *owner_->state->gate; }
std::uint32_t Device::queue_family() const { return owner_->state->queue_family; }
// A copy of this pointer keeps the VkDevice alive, even after the owner has shut it down.
const std::shared_ptr<detail::DeviceState>& Device::state() const { return owner_->state; }

}  // namespace irisel::gpu
