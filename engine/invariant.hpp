#pragma once
#include <string_view>

namespace irisel {

// Wrong internal use of the engine: logs the text and stops the program.
[[noreturn]] void broken_invariant(std::string_view message);

}  // namespace irisel
