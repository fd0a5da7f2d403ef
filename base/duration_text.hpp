#pragma once
// A duration as a short decimal with its unit: "1.5s", "12.25ms", "3µs", "0ns", as the log writes it.
#include <chrono>
#include <string>

namespace base {

std::string duration_text(std::chrono::nanoseconds time);
// How long a piece of work took, as the window says it: "in 28.4 s" with `decimals` digits after
// the point, "in 3 s" with none; "in under a second" where the figure would read as no time.
std::string took_text(std::chrono::nanoseconds time, int decimals);

}  // namespace base
