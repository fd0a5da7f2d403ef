/*
 * Builds the GPU line of the about page from the adapter's type, backend and driver.
 */
#include "app/editor/setup_rules.hpp"

#include <fmt/format.h>

namespace vantrel::editor::setup_rules {

std::string_view device_type_text(irisel::gpu::DeviceType type) {
    using irisel::gpu::DeviceType;
    // There is no default case, so compilers that check enum switches can point out a new device
    // type; until it is listed, it reads "GPU".
    switch (type) {
        case DeviceType::integrated_gpu: return "Integrated GPU";
        case DeviceType::discrete_gpu: return "Discrete GPU";
        case DeviceType::virtual_gpu: return "Virtual GPU";
        case DeviceType::cpu: return "CPU";
        case DeviceType::other: break;
    }
    return "GPU";
}

std::string about_gpu_details(const irisel::gpu::AdapterInfo& info) {
    auto text = fmt::format("{} · {}", device_type_text(info.device_type), info.backend);
    // Driver details are left out as well when the driver has no name, leaving for example
    // "Discrete GPU · Vulkan".
    if (!info.driver.empty()) text += fmt::format(" · {} {}", info.driver, info.driver_info);
    return text;
}

}  // namespace vantrel::editor::setup_rules
