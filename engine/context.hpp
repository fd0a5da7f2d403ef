#pragma once
// Opening a GPU: every thread that uses the GPU opens its own instance, adapter, device and queue
// with request_gpu and keeps them in a GpuContext.
#include <atomic>
#include <expected>
#include <functional>
#include <memory>

#include "base/channel.hpp"
#include "engine/errors.hpp"
#include "engine/gpu/gpu.hpp"

namespace irisel {

struct GpuHandles {
    gpu::Instance instance;
    gpu::Adapter adapter;
    gpu::Device device;
    gpu::Queue queue;
};

// Blocks until the adapter and the device are there. A CPU adapter is refused unless
// IRISEL_ALLOW_SOFTWARE_ADAPTER=1.
std::expected<GpuHandles, GpuInitError> request_gpu();

// Shared handles: copies share the same adapter, device and queue.
struct GpuContext {
    // Takes the handles over and installs the device's uncaptured-error and device-lost callbacks,
    // which only log.
    GpuContext(gpu::Adapter adapter, gpu::Device device, gpu::Queue queue);

    gpu::Adapter adapter;
    gpu::Device device;
    gpu::Queue queue;
};

// A flag the queue's work-done notification sets: clear it, submit, register, test it later.
using WorkDoneFlag = std::shared_ptr<std::atomic<bool>>;
std::function<void()> work_done_callback(WorkDoneFlag flag);

// Forwards whether a buffer mapping succeeded to the waiting caller, once.
std::function<void(gpu::MapStatus)> map_result_forwarder(base::ReplySender<bool> sender);

}  // namespace irisel
