#pragma once
// A count as the texts people read write it: "9,999", "10,000"; with its word, "1 photo",
// "1,100 photos". Every count the window shows is written by these.
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

std::string grouped(std::uint64_t n);
// The grouped count and `one` for exactly 1, `many` otherwise.
std::string counted(std::uint64_t n, std::string_view one, std::string_view many);

}  // namespace base
