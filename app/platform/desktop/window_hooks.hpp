#pragma once
// The per-window adjustments of the Linux desktop: the display-space flag, and constants.
#include "app/platform/platform.hpp"

namespace vantrel::platform::desktop {

const WindowHooks& window_hooks();

}  // namespace vantrel::platform::desktop
