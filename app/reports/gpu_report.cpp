#include "app/reports/gpu_report.hpp"

#include "base/unicode.hpp"

#include <fmt/format.h>

namespace vantrel::reports {

std::string driver_text(const GpuFacts& gpu) {
    // Trimming needs valid UTF-8; a driver's text is not checked anywhere else.
    const std::string joined = base::lossy_utf8(gpu.driver + " " + gpu.driver_info);
    return std::string(base::trim_white_space(joined));
}

GpuReport gpu_report(const GpuFacts& gpu) {
    GpuReport report;
    const std::string driver = driver_text(gpu);
    report.tags = {{"gpu", gpu.name}, {"gpu.backend", gpu.backend}};
    if (!driver.empty()) report.tags.emplace_back("gpu.driver", driver);
    // The service's GPU context: only what the adapter tells; every other field stays empty.
    auto& context = report.context;
    context = {{"type", "gpu"}, {"name", gpu.name}, {"api_type", gpu.backend}};
    if (!driver.empty()) context["driver_version"] = driver;
    if (gpu.vendor != 0) context["vendor_id"] = fmt::format("0x{:04x}", gpu.vendor);
    if (gpu.device != 0) context["id"] = fmt::format("0x{:04x}", gpu.device);
    return report;
}

}  // namespace vantrel::reports
