#pragma once
// The render settings every thumbnail depends on. Its text form is part of every cache key, so
// it names every field in order and changes whenever a field does.
#include <cstdint>
#include <string>

#include "app/settings/settings.hpp"
#include "records/edit/edit.hpp"
#include "core/look/default_look.hpp"
#include "engine/output/output_space.hpp"

namespace vantrel::library::thumbnails {

struct RenderConfig {
    vantrel_core::look::DefaultLook default_look;
    irisel::OutputSpace export_space = irisel::OutputSpace::srgb;
    irisel::OutputSpace display_space = irisel::OutputSpace::srgb;
    std::uint64_t lut_generation = 0;
    bool card_previews = true;
    bool local_previews = true;
    vantrel_core::edit::RawEngine raw_engine = vantrel_core::edit::RawEngine::Brisco;

    bool operator==(const RenderConfig&) const = default;
};

// "RenderConfig { default_look: Camera, output: (\"srgb\", \"srgb\"), ... }".
std::string debug_text(const RenderConfig& config);
// The optional RAW engine of an edit: "None", "Some(Brisco)" or "Some(Apple)".
std::string debug_text(const std::optional<vantrel_core::edit::RawEngine>& engine);

// From the settings; "speed" for a kind of folder means its RAW files show their embedded preview.
RenderConfig render_config_from(const settings::Settings& settings, std::uint64_t lut_generation);

}  // namespace vantrel::library::thumbnails
