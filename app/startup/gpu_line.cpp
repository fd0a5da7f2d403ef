/*
 * Builds the text inside the brackets of the GPU log line, leaving out a vendor id of 0 and a
 * driver whose two strings are blank.
 */
#include "app/startup/gpu_line.hpp"

#include <fmt/format.h>

namespace vantrel::startup {
namespace {

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string gpu_details(const irisel::gpu::AdapterInfo& info) {
    std::string out = fmt::format("{}, {}", irisel::gpu::device_type_name(info.device_type), info.backend);
    // The width of 6 counts the 0x, so 0x2 prints as 0x0002.
    if (info.vendor != 0) out += fmt::format(", vendor {:#06x}", info.vendor);
    // The outer trim removes the joining space when either half is empty.
    const std::string driver = trimmed(trimmed(info.driver) + " " + trimmed(info.driver_info));
    if (!driver.empty()) out += ", driver " + driver;
    return out;
}

}  // namespace vantrel::startup
