#pragma once
// Broken invariants of the editor wiring stop the program: the crash handler turns the abort
// into a report.
#include <string_view>

namespace vantrel::editor {

[[noreturn]] void broken_invariant(std::string_view what);

}  // namespace vantrel::editor
