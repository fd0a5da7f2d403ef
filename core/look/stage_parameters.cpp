/*
 * Builds a photo's stage parameters along one of two paths. look_parameters picks a preset, has
 * preset_base lay it over film_base, and lets the edit go on top; thumbnail_parameters takes the
 * shorter default_develop unless the default look is a preset, when it sends a default edit down
 * the first path. Both paths need context.luts to point to a LUT set, which is the only object
 * here passed on for lut_for to change. Grain is scaled last on either path, once the layers are
 * merged.
 */
#include "core/look/stage_parameters.hpp"

#include <algorithm>

#include "core/look/lens_profile.hpp"
#include "vendors/fujifilm/look.hpp"

namespace vantrel_core::look {

using edit::DevelopParameters;

namespace {

LookInfo look_info(const SourceFacts& facts, const LookContext& context, std::uint32_t long_side) {
    return {facts.recipe, long_side, looks_apply(facts, *context.luts)};
}

// The preset an index names, if the photo may have it: a film preset only where looks apply.
const Preset* usable_preset(const LookContext& context, std::size_t index, bool looks) {
    // An empty list ends here too: default_look_index then answers 0, which is already past the
    // end.
    if (index >= context.presets.size()) return nullptr;
    const Preset& preset = context.presets[index];
    if (!looks && preset.film) return nullptr;
    return &preset;
}

// Grain is sized for the full photo, so a render 1500 long of a photo 6000 long multiplies it by
// 0.25. A long side of 0 counts as 1 to keep the division finite.
float scale(std::uint32_t render_long_side, std::uint32_t long_side) {
    return static_cast<float>(render_long_side) / static_cast<float>(std::max<std::uint32_t>(long_side, 1));
}

float aspect(std::uint32_t width, std::uint32_t height) {
    return static_cast<float>(width) / static_cast<float>(std::max<std::uint32_t>(height, 1));
}

// The span only borrows the knots, so the lens table must outlive its use; no table gives an empty
// span.
std::span<const irisel::ops::lens::LensKnot> table_knots(const SourceFacts& facts) {
    if (!facts.lens_table) return {};
    return facts.lens_table->knots;
}

}  // namespace

bool looks_apply(const SourceFacts& facts, const film::FilmLuts& luts) {
    return facts.raw_file && facts.make && film::looks_for_make(luts, *facts.make);
}

float white_reference(const SourceFacts& facts) {
    // An as-shot temperature of 5000 gives 200; without one the result is about 153.75.
    if (facts.as_shot_white) return static_cast<float>(1'000'000.0 / facts.as_shot_white->first);
    return static_cast<float>(1'000'000.0 / 6504.0);
}

edit::NoiseParameters default_noise(const SourceFacts& facts) {
    return {.luminance = 0.0f, .luminance_detail = 0.5f, .color = facts.raw_file ? 0.25f : 0.0f, .color_detail = 0.5f};
}

edit::SharpenParameters default_sharpen(const SourceFacts& facts) {
    // RAW and other files share radius and detail; only amount and masking differ, and an amount
    // of 0 leaves other files unsharpened by default.
    if (facts.raw_file) return {.amount = 0.4f, .radius = 1.0f, .detail = 0.25f, .masking = 0.4f};
    return {.amount = 0.0f, .radius = 1.0f, .detail = 0.25f, .masking = 0.0f};
}

DevelopParameters film_base(const LookInfo& info, std::optional<FilmSimulation> film, film::LutHandle lut) {
    // A recipe counts only where looks apply. With a film it is combined with the LUT handed in;
    // without one the recipe goes alone and lut is ignored.
    if (info.looks_apply && info.recipe) {
        if (!film) return vantrel_vendors::fujifilm::look_parameters(*info.recipe);
        return vantrel_vendors::fujifilm::look_parameters_with_lut(*info.recipe, std::move(lut), info.long_side);
    }
    DevelopParameters base;
    // Reached with looks applying when the photo has no recipe: a preset's film still brings its
    // LUT, and no film leaves the handle null.
    if (info.looks_apply) base.look = std::move(lut);
    return base;
}

DevelopParameters preset_base(const LookInfo& info, const Preset* preset, film::FilmLuts& luts) {
    if (!preset) return film_base(info, std::nullopt, nullptr);
    const std::optional<FilmSimulation> film = preset->film;
    // The LUT is asked for only where film_base would use it; elsewhere a film preset passes a
    // null handle.
    film::LutHandle lut = film && info.looks_apply ? film::lut_for(luts, *film) : nullptr;
    return DevelopParameters::layered_on(film_base(info, film, std::move(lut)), preset->adjustments);
}

std::size_t default_look_index(const SourceFacts& facts, const LookContext& context) {
    const bool looks = looks_apply(facts, *context.luts);
    const auto& list = context.presets;
    switch (context.default_look.kind) {
    case DefaultLook::Kind::Preset:
        // The user's preset must match by name, so a built-in of the same name is passed over. A
        // film preset that can't apply is skipped and the search goes on, so a later one of that
        // name without a film can still win.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i].builtin && list[i].name == context.default_look.preset && (looks || !list[i].film)) return i;
        return 0;
    case DefaultLook::Kind::Camera:
        // The camera look needs a LUT entry for the recipe's film; without one, index 0 is the
        // answer even if a preset has that film.
        if (facts.raw_file && facts.recipe && looks && context.luts->has_entry(facts.recipe->film)) {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].film == facts.recipe->film) return i;
        }
        return 0;
    case DefaultLook::Kind::None: break;
    }
    return 0;
}

std::size_t edit_preset_index(const SourceFacts& facts, const edit::Edit& edit, const LookContext& context) {
    const auto rebuilt = preset_from_copy(edit, context.presets);
    // e may refer into rebuilt, so rebuilt has to live as long as e is used.
    const edit::Edit& e = rebuilt ? *rebuilt : edit;
    if (e.preset) {
        if (auto index = presets::find_by_name(context.presets, *e.preset)) return *index;
    }
    return default_look_index(facts, context);
}

DevelopParameters default_develop(const SourceFacts& facts, bool camera_look, film::FilmLuts& luts,
                                  std::uint32_t long_side, std::uint32_t render_long_side) {
    const LookInfo info{facts.recipe, long_side, looks_apply(facts, luts)};
    std::optional<FilmSimulation> film;
    // Without camera_look the film stays empty, and film_base then takes a recipe without any LUT.
    if (camera_look && info.looks_apply && facts.recipe) film = facts.recipe->film;
    film::LutHandle lut = film ? film::lut_for(luts, *film) : nullptr;
    DevelopParameters layer;
    layer.white_reference = white_reference(facts);
    DevelopParameters out = DevelopParameters::layered_on(film_base(info, film, std::move(lut)), layer);
    out.grain_size *= scale(render_long_side, long_side);
    return out;
}

StageParameters look_parameters(const SourceFacts& facts, const edit::Edit& edit, const LookContext& context,
                                std::uint32_t width, std::uint32_t height, std::uint32_t long_side) {
    const auto rebuilt = preset_from_copy(edit, context.presets);
    const edit::Edit& e = rebuilt ? *rebuilt : edit;
    const LookInfo info = look_info(facts, context, long_side);
    // An edit can name a film preset on a photo where looks don't apply. usable_preset drops it
    // here, adjustments included, which leaves the film base alone.
    const Preset* preset = usable_preset(context, edit_preset_index(facts, e, context), info.looks_apply);
    const DevelopParameters base = preset_base(info, preset, *context.luts);

    edit::Edit copy = e;
    // The crop is tied to the image size it was made at, so one stored for 6000 × 4000 is rescaled
    // before a 1500 × 1000 render reads it.
    if (copy.crop.image[0] != static_cast<float>(width) || copy.crop.image[1] != static_cast<float>(height))
        copy.crop = copy.crop.rescaled(width, height);
    // The stored white reference never reaches the render: the photo's own does.
    copy.develop.white_reference = white_reference(facts);

    StageParameters out;
    // This has to follow the crop and white reference changes, which are made to copy and not to
    // e.
    out.develop = copy.stage_parameters(base);
    out.develop.grain_size *= scale(std::max(width, height), long_side);
    // A stored noise or sharpening group replaces the default as a whole; the two are not mixed
    // field by field.
    out.noise = e.noise.value_or(default_noise(facts));
    out.sharpen = e.sharpening.value_or(default_sharpen(facts));
    // Turning the profile off only empties the knots; the edit's sliders are passed on either way.
    const auto table = e.lens.profile ? table_knots(facts) : std::span<const irisel::ops::lens::LensKnot>{};
    out.lens = lens::parameters_from_profile(table, e.lens.sliders, aspect(width, height));
    out.spots.spots = e.spots;
    out.bloom = e.bloom;
    return out;
}

StageParameters thumbnail_parameters(const SourceFacts& facts, const LookContext& context, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t long_side) {
    if (context.default_look.kind == DefaultLook::Kind::Preset)
        return look_parameters(facts, edit::Edit::defaults(), context, width, height, long_side);
    StageParameters out;
    out.develop = default_develop(facts, context.default_look.kind == DefaultLook::Kind::Camera, *context.luts,
                                  long_side, std::max(width, height));
    // With no edit to turn the profile off, the file's own lens table is used whenever it has one.
    out.lens = lens::parameters_from_profile(table_knots(facts), edit::LensSliders{}, aspect(width, height));
    out.noise = default_noise(facts);
    out.sharpen = default_sharpen(facts);
    out.bloom = {.amount = 0.0f, .threshold = 0.75f, .radius = 0.4f};
    return out;
}

// Taken by value so that each group can be moved into the pipeline; a caller that still needs the
// parameters passes a copy.
void set_edit_parameters(StageParameters parameters, irisel::pipeline::Pipeline& pipeline) {
    pipeline.set_parameters(std::move(parameters.noise));
    pipeline.set_parameters(std::move(parameters.sharpen));
    pipeline.set_parameters(std::move(parameters.develop));
    pipeline.set_parameters(std::move(parameters.lens));
    pipeline.set_parameters(std::move(parameters.spots));
    pipeline.set_parameters(std::move(parameters.bloom));
}

}  // namespace vantrel_core::look
