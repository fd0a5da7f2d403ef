#pragma once
// The log's first line: version, build kind and date, system and features.
#include <chrono>
#include <optional>
#include <string>

namespace vantrel::logging {

// "Starting VANTReL 1.1.1 (release build of 2025-03-14 09:26:53 UTC, linux x86_64; features: none)";
// without a program time the " of … UTC" part is left out.
std::string first_line(std::optional<std::chrono::sys_seconds> program_time);

// The modification time of the running program's file, when it can be found.
std::optional<std::chrono::sys_seconds> program_file_time();

}  // namespace vantrel::logging
