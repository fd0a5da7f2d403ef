/*
 * Opens the Vulkan instance, adapter, device and queue in that order and returns an error as soon
 * as one step fails. The handles then go into a context whose constructor puts logging callbacks
 * on the device. Two small factories build the callbacks for finished queue work and for buffer
 * mapping, and each gives up what it holds once it has run.
 */
#include "engine/context.hpp"

#include <cstdlib>
#include <string_view>

#include "base/log.hpp"

namespace irisel {
namespace {

constexpr std::string_view kTarget = "irisel";

// Only the exact value "1" allows a CPU adapter; an unset variable, an empty one or "true" all
// leave it refused.
bool software_adapter_allowed() {
    const char* value = std::getenv("IRISEL_ALLOW_SOFTWARE_ADAPTER");
    return value && std::string_view(value) == "1";
}

}  // namespace

std::expected<GpuHandles, GpuInitError> request_gpu() {
    // Vulkan is the one backend of our GPU layer.
    base::log::info(kTarget, "Creating the GPU instance ({})", "Vulkan");
    auto instance = gpu::Instance::create();
    if (!instance) return std::unexpected(GpuInitError::no_adapter(instance.error()));

    base::log::info(kTarget, "Requesting the highest-performance adapter");
    auto adapter = instance->request_adapter();
    if (!adapter) return std::unexpected(GpuInitError::no_adapter(adapter.error()));

    auto info = adapter->info();
    base::log::info(kTarget, "Adapter: {} ({}, {})", info.name, info.backend, gpu::device_type_name(info.device_type));
    // Tested before the device is requested, so a refused adapter costs no device, and the log
    // line above still names it.
    if (info.device_type == gpu::DeviceType::cpu && !software_adapter_allowed())
        return std::unexpected(GpuInitError::software_adapter_only());

    base::log::info(kTarget, "Requesting the device");
    auto device = adapter->request_device({"irisel"});
    if (!device) return std::unexpected(GpuInitError::no_device(device.error()));
    auto queue = device->queue();
    return GpuHandles{*instance, *adapter, *device, queue};
}

GpuContext::GpuContext(gpu::Adapter a, gpu::Device d, gpu::Queue q)
    : adapter(std::move(a)), device(std::move(d)), queue(std::move(q)) {
    // Neither callback captures anything, so they do not depend on this object or its copies
    // staying alive.
    device.set_uncaptured_error_callback([](const gpu::Error& error) {
        base::log::error(kTarget, "Uncaptured WGPU device error: {}", error.message);
    });
    device.set_device_lost_callback([](gpu::DeviceLostReason reason, const std::string& message) {
        if (reason == gpu::DeviceLostReason::destroyed) base::log::info(kTarget, "GPU device destroyed");
        else base::log::error(kTarget, "GPU device lost: {}", message);
    });
}

std::function<void()> work_done_callback(WorkDoneFlag flag) {
    return [flag = std::move(flag)]() mutable {
        flag->store(true);
        // Gives up the callback's share of the flag, which no longer lives as long as the queue
        // keeps the callback. The pointer is null afterwards, so the callback may run only once.
        flag.reset();
    };
}

std::function<void(gpu::MapStatus)> map_result_forwarder(base::ReplySender<bool> sender) {
    // Copies of the returned function share this one optional: whichever runs first takes the
    // sender, and later calls find it empty and return.
    auto shared = std::make_shared<std::optional<base::ReplySender<bool>>>(std::move(sender));
    return [shared](gpu::MapStatus status) {
        if (!*shared) return;
        auto s = std::move(**shared);
        shared->reset();
        std::move(s).send(status == gpu::MapStatus::success);
    };
}

}  // namespace irisel
