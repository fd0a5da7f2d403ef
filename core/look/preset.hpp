#pragma once
// One entry of the preset list: a name, develop adjustments and optionally a film simulation
// whose look it renders through.
#include "records/edit/edit.hpp"
#include "core/look/film_simulation.hpp"

#include <filesystem>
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
    std::optional<FilmSimulation> film;

    // A user preset: the name trimmed, the fields no preset carries (white reference, vignette
    // frame and rotation, the look) set back to their defaults.
    static Preset make(std::string_view name, std::optional<FilmSimulation> film, DevelopParameters adjustments);
    // None for a built-in preset; else the film's display name and a copy of the adjustments.
    std::optional<PresetCopy> to_copy() const;

    bool operator==(const Preset&) const = default;
};

}  // namespace vantrel_core::look
