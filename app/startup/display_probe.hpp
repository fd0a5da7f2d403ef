#pragma once
// Whether the UI toolkit will find a display: without one it would abort the process.
#include "app/startup/environment.hpp"

#include <expected>
#include <string>

namespace vantrel::startup {

// Offscreen and minimal platforms need none; Wayland is taken at its word; an X display must
// accept a connection. The error reads as a sentence after "Error: ".
std::expected<void, std::string> probe_display(const Environment& env);

}  // namespace vantrel::startup
