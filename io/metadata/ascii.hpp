#pragma once
#include <string>
#include <string_view>

namespace vantrel_io::metadata {

// One component of an ASCII value as text: decoded as UTF-8 (invalid sequences replaced), NULs
// and then white space removed from both ends.
std::string ascii_text(std::string_view component);

}  // namespace vantrel_io::metadata
