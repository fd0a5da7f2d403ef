#pragma once
#include <cstdint>

namespace vantrel_store {

// Milliseconds since the Unix epoch by the system clock; 0 when the clock reads earlier.
std::int64_t now_ms();

}  // namespace vantrel_store
