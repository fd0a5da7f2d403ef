#pragma once
// The secret a later start shows the running instance: 32 lower-case hexadecimal digits drawn
// from the system's random source, made anew by every primary instance.
#include "base/error.hpp"

#include <string>
#include <string_view>

namespace vantrel::single_instance {

base::Result<std::string> make_token();

// Compares in time that depends on the lengths only, so a caller cannot find the token a digit
// at a time by timing answers.
bool same_token(std::string_view given, std::string_view token);

}  // namespace vantrel::single_instance
