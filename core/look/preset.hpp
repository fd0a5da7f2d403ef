#pragma once
// One entry of the preset list. The film look is named by its film simulation's display name;
// the preset file's text form is supplied by the caller (`PresetFileCodec`).
#include "base/error.hpp"
#include "core/edit/edit.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_core::look {

using edit::DevelopParameters;
using edit::PresetCopy;

struct Preset {
    std::string name;
    DevelopParameters adjustments;
    std::optional<std::filesystem::path> file;
    bool builtin = false;
    std::optional<std::string> film;

    // A user preset: the name trimmed, the fields no preset carries set back to their defaults.
    static Preset make(std::string_view name, std::optional<std::string> film, DevelopParameters adjustments);
    // None for a built-in preset.
    std::optional<PresetCopy> to_copy() const;
};

// The preset file's text, both ways.
struct PresetFileCodec {
    std::function<std::string(const Preset&)> to_file_json;
    std::function<base::Result<Preset>(std::string_view)> from_file_json;
};

}  // namespace vantrel_core::look
