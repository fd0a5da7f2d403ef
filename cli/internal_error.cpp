/*
 * Keeps the place where the error was constructed, as file name and line without directories.
 */
#include "cli/internal_error.hpp"

#include <filesystem>
#include <fmt/format.h>

namespace tavik {

InternalError::InternalError(const std::string& message, std::source_location where)
    : std::logic_error(message),
      place_(fmt::format("{}:{}", std::filesystem::path(where.file_name()).filename().string(), where.line())) {}

}  // namespace tavik
