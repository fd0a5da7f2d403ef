#pragma once
// A count as the texts people read write it: "9,999", "10,000".
#include <cstdint>
#include <string>

namespace base {

std::string grouped(std::uint64_t n);

}  // namespace base
