#pragma once
// Messages of the UI toolkit enter the log as records of a target outside the program's own
// modules, so that only its warnings and errors are kept. Kept free of the toolkit's headers.
#include <string>
#include <string_view>

#include "base/log.hpp"

namespace vantrel::logging {

// The toolkit's message types, with its numbers.
enum class QtMessageType { debug = 0, warning = 1, critical = 2, fatal = 3, info = 4 };

// The record of one toolkit message: target "qt", or the message's category when it has one
// other than "default".
base::log::Line qt_message_line(QtMessageType type, std::string_view category, std::string message);

}  // namespace vantrel::logging
