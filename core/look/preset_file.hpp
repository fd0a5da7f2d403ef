#pragma once
// The built-in presets and the preset file: the JSON text user presets are stored in (".vpr"
// files in the presets folder) and exchanged by import.
#include "base/error.hpp"
#include "core/look/preset.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::look::presets {

// The highest preset file version this program reads; files are written with it.
inline constexpr std::uint32_t preset_format_version = 1;

// "None", then one preset per film simulation in code order, named by its display name: all
// with the default adjustments, built-in and without a file.
std::vector<Preset> builtin_presets();

// {"vantrel_preset": 1, "name", "film" (only when set), "adjustments"}, indented by two
// spaces, without a final line break.
std::string to_file_json(const Preset& preset);

// A user preset (no file, not built-in) or the first error that applies: "not a VANTReL preset"
// (the reader's message as cause), "made by a newer version of VANTReL", "unknown film
// simulation \"…\"", "the preset has no name".
base::Result<Preset> from_file_json(std::string_view text);

}  // namespace vantrel_core::look::presets
