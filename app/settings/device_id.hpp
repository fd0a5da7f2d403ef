#pragma once
#include <string>

namespace vantrel::settings {

// A fresh installation identifier: exactly 16 lowercase hexadecimal digits, a 64-bit hash,
// keyed at random, of the current time in nanoseconds since the Unix epoch and the process id.
std::string new_device_id();

}  // namespace vantrel::settings
