#pragma once
// Fixed texts of the editor's set-up.
#include "engine/gpu/gpu.hpp"

#include <array>
#include <string>
#include <string_view>

namespace vantrel::editor::setup_rules {

// The about page: "{type} · {backend}" and " · {driver} {details}" when the adapter names a driver.
std::string_view device_type_text(irisel::gpu::DeviceType type);
std::string about_gpu_details(const irisel::gpu::AdapterInfo& info);
inline constexpr std::string_view kAppVersion = "1.1.1";

inline constexpr std::array<std::string_view, 8> kCropAspects{"Original", "1 : 1", "5 : 4", "7 : 5",
                                                             "3 : 2",    "4 : 3", "16 : 9", "16 : 10"};

}  // namespace vantrel::editor::setup_rules
