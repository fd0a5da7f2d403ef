#pragma once
#include <filesystem>
#include <optional>

namespace vantrel {

// The folder "vantrel" in XDG_CONFIG_HOME (when it holds an absolute path), else in ".config"
// in HOME; none when neither is set. Computes only; creates nothing.
std::optional<std::filesystem::path> config_dir();

}  // namespace vantrel
