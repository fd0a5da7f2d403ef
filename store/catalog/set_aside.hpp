#pragma once
// A file of ours that holds what can't be read is kept under a name no start reads again
// ("{name}.damaged", else "{name}.damaged-2" and on): it may still help by hand.
#include "base/error.hpp"

#include <filesystem>

namespace vantrel_store::catalog {

// The name the file would take now: the first one free, else its own.
std::filesystem::path free_damaged_name(const std::filesystem::path& file);

// Renamed to the first free name, never over anything; the name taken, or why none could be.
base::Result<std::filesystem::path> set_aside(const std::filesystem::path& file);

}  // namespace vantrel_store::catalog
