#pragma once
// The two forms of a log line: "[{time} {LEVEL} {target}] {message}\n", with the level word
// coloured on standard error and a fixed millisecond time in the file.
#include <chrono>
#include <string>

#include "base/log.hpp"

namespace vantrel::logging {

using Time = std::chrono::sys_time<std::chrono::nanoseconds>;

enum class Output { terminal, file };

// RFC 3339 in UTC with "Z". Terminal: the shortest of no fraction, 3, 6 or 9 digits that holds
// the time exactly. File: always 3 digits.
std::string time_text(Time time, Output output);

std::string line_text(const base::log::Line& line, Time time, Output output);

}  // namespace vantrel::logging
