#include "core/photo/photo_library.hpp"

namespace vantrel_core::os::photo_library {

// Without a registered library no copy is ever made, so no temporary folder exists to be shared
// or guessed.
std::optional<Registered> registered() { return std::nullopt; }

bool contains(const std::filesystem::path&) { return false; }

base::Result<TemporaryCopy> open_copy(const std::filesystem::path& path) { return TemporaryCopy{path, {}}; }

}  // namespace vantrel_core::os::photo_library
