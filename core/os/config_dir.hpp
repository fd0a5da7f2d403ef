#pragma once
// The program's configuration folder: settings, logs, LUTs, presets, the catalog and caches
// all live below it.
#include <filesystem>
#include <optional>

namespace vantrel_core::os {

// "vantrel" in XDG_CONFIG_HOME when that holds an absolute path, else in ".config" in HOME;
// none when neither applies. Only computes the path: callers create what they write into.
// The environment's bytes are used as they are, so a non-UTF-8 folder name still works.
std::optional<std::filesystem::path> config_dir();

// "vantrel" in XDG_DATA_HOME when that holds an absolute path, else in ".local/share" in HOME;
// none when neither applies.
std::optional<std::filesystem::path> data_dir();

}  // namespace vantrel_core::os
