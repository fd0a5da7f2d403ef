#pragma once
// The parameters of a photo's six standard stages for one render, computed afresh from its edit,
// the facts of its file, the film-look LUT set and the preset list. The develop stage's are built
// in layers: the camera's film base, the preset on it, the edit's own adjustments on top.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "records/edit/edit.hpp"
#include "core/photo/photo.hpp"
#include "core/look/default_look.hpp"
#include "core/look/film.hpp"
#include "core/look/presets.hpp"
#include "engine/ops/heal/heal.hpp"
#include "engine/ops/lens/lens_parameters.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace vantrel_core::look {

using photo::SourceFacts;

struct StageParameters {
    edit::DevelopParameters develop;
    irisel::ops::lens::LensParameters lens;
    irisel::ops::heal::HealParameters spots;
    edit::NoiseParameters noise;
    edit::SharpenParameters sharpen;
    edit::BloomParameters bloom;
};

struct LookContext {
    film::SharedFilmLuts luts = std::make_shared<film::FilmLuts>();
    presets::PresetList presets;  // the built-in presets ("None" first), then the user's
    DefaultLook default_look;
};

// What the film base of one photo is computed from.
struct LookInfo {
    std::optional<vantrel_vendors::fujifilm::Recipe> recipe;
    std::uint32_t long_side = 0;
    bool looks_apply = false;
};

// A RAW file of a camera maker the LUT set serves.
bool looks_apply(const SourceFacts& facts, const film::FilmLuts& luts);
// 10^6 / the as-shot temperature, else 10^6 / 6504.
float white_reference(const SourceFacts& facts);
edit::NoiseParameters default_noise(const SourceFacts& facts);
edit::SharpenParameters default_sharpen(const SourceFacts& facts);

edit::DevelopParameters film_base(const LookInfo& info, std::optional<FilmSimulation> film, film::LutHandle lut);
edit::DevelopParameters preset_base(const LookInfo& info, const Preset* preset, film::FilmLuts& luts);
std::size_t default_look_index(const SourceFacts& facts, const LookContext& context);
// The edit's own preset when the list has it, else the default look's; an index past the list
// means none.
std::size_t edit_preset_index(const SourceFacts& facts, const edit::Edit& edit, const LookContext& context);
edit::DevelopParameters default_develop(const SourceFacts& facts, bool camera_look, film::FilmLuts& luts,
                                        std::uint32_t long_side, std::uint32_t render_long_side);

// The stage parameters of an edit rendered at width × height of a photo whose full size has
// `long_side` as its longer side.
StageParameters look_parameters(const SourceFacts& facts, const edit::Edit& edit, const LookContext& context,
                                std::uint32_t width, std::uint32_t height, std::uint32_t long_side);
// The same for a photo without an edit of its own.
StageParameters thumbnail_parameters(const SourceFacts& facts, const LookContext& context, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t long_side);

// Stores noise, sharpen, develop, lens, spots and bloom, in that order.
void set_edit_parameters(StageParameters parameters, irisel::pipeline::Pipeline& pipeline);

}  // namespace vantrel_core::look
