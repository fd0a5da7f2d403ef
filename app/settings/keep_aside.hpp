#pragma once
// Keeps a copy of a file that could not be read, so that the next save doesn't destroy the
// only copy of the user's choices.
#include "base/error.hpp"

#include <filesystem>
#include <string_view>

namespace vantrel::settings {

// Writes `bytes` to "<path>.bad", or to "<path>.bad-2", "<path>.bad-3"... when that name is
// taken; never replaces an existing file. Returns the name written.
base::Result<std::filesystem::path> keep_aside(const std::filesystem::path& path, std::string_view bytes);
// Renames the file itself to the first of those names that is free, for a file whose bytes
// couldn't be read. Returns the name it has now.
base::Result<std::filesystem::path> move_aside(const std::filesystem::path& path);

}  // namespace vantrel::settings
