#pragma once
// The start-up log's GPU line: "GPU: {name} ({details})".
#include "engine/gpu/gpu.hpp"

#include <string>

namespace vantrel::startup {

// The device type, the back end, "vendor 0x…" when the vendor is known and "driver …" when the
// driver names itself, joined by ", ".
std::string gpu_details(const irisel::gpu::AdapterInfo& info);

}  // namespace vantrel::startup
