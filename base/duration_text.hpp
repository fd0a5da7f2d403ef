#pragma once
// A duration as a short decimal with its unit: "1.5s", "12.25ms", "3µs", "0ns".
#include <chrono>
#include <string>

namespace base {

std::string duration_text(std::chrono::nanoseconds time);

}  // namespace base
