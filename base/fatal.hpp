#pragma once
// The road of every broken internal invariant: one hook (the crash-report client sends and
// flushes its report there), then the error is logged, told on standard error, and the program
// aborts.
#include <string_view>

namespace base {

using FatalHook = void (*)(std::string_view message);
void set_fatal_hook(FatalHook hook);

[[noreturn]] void fatal(std::string_view target, std::string_view message);

}  // namespace base
