#pragma once
// The log files in the folder "logs" of the configuration folder: "vantrel.log" for the
// current run, "vantrel.previous.log" for the one before.
#include <filesystem>
#include <optional>
#include <string>

#include "base/fd.hpp"

namespace vantrel::logging {

std::filesystem::path logs_folder(const std::filesystem::path& config_dir);

struct OpenedLog {
    // Open for appending, or invalid: no file output.
    base::Fd fd;
    // "No log file ({}): {}" when the file could not be opened; empty when there is nothing to say.
    std::string warning;
};

// Creates the folder, moves the current log over the previous one when `rotate` (a failure is
// ignored) and opens the current log for appending. Only the primary instance rotates: a start
// that hands over must not rename the file the running instance still writes into.
OpenedLog open_log(const std::optional<std::filesystem::path>& config_dir, bool rotate);

}  // namespace vantrel::logging
