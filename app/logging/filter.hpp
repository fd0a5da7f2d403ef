#pragma once
// Which records the desktop program's log keeps: its own modules down to debug, its other
// libraries down to info, everything else (platform facilities) warnings and errors only.
#include <string_view>

#include "base/log.hpp"

namespace vantrel::logging {

bool keep(base::log::Level level, std::string_view target);

}  // namespace vantrel::logging
