#pragma once
// What reports say about the GPU: the tags "gpu", "gpu.backend" and "gpu.driver" (only with a
// driver text) and the "gpu" context, ids as "0x%04x" and left out when zero.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantrel::reports {

// The adapter's facts as the engine reports them.
struct GpuFacts {
    std::string name;
    std::string backend;
    std::string driver;
    std::string driver_info;
    std::uint32_t vendor = 0;
    std::uint32_t device = 0;
};

struct GpuReport {
    std::vector<std::pair<std::string, std::string>> tags;
    nlohmann::json context;
};

// The driver's name and its information joined by one space, white space trimmed at both ends.
std::string driver_text(const GpuFacts& gpu);

GpuReport gpu_report(const GpuFacts& gpu);

}  // namespace vantrel::reports
