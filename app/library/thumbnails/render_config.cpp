/*
 * Turns the application settings into a RenderConfig and writes it as text for the cache keys.
 * render_config_from() gathers the values, and debug_text() prints them in a fixed order through
 * small helpers that name each enum value. Because keys contain this text, changing a name, the
 * order or the punctuation makes thumbnails cached earlier unfindable.
 */
#include "app/library/thumbnails/render_config.hpp"

#include <fmt/format.h>

#include "records/edit/debug_form.hpp"

namespace vantrel::library::thumbnails {
namespace {

using vantrel_core::edit::DebugOut;
using vantrel_core::edit::RawEngine;
using vantrel_core::look::DefaultLook;

std::string_view space_name(irisel::OutputSpace space) {
    return space == irisel::OutputSpace::display_p3 ? "display-p3" : "srgb";
}

std::string_view engine_name(RawEngine engine) { return engine == RawEngine::Apple ? "Apple" : "Brisco"; }

// Only a preset look carries more than its name: the preset's own text goes between the brackets,
// so two presets get different keys.
std::string look_text(const DefaultLook& look) {
    switch (look.kind) {
    case DefaultLook::Kind::None: return "None";
    case DefaultLook::Kind::Camera: return "Camera";
    case DefaultLook::Kind::Preset: {
        DebugOut out;
        vantrel_core::edit::debug(out, std::string_view(look.preset));
        return "Preset(" + out.text + ")";
    }
    }
    // Reached only by a kind outside the enum's listed values.
    return "None";
}

}  // namespace

std::string debug_text(const RenderConfig& c) {
    // Doubled braces print as single ones. The output pair is export space first, then display
    // space; swapping them would change keys.
    return fmt::format(
        "RenderConfig {{ default_look: {}, output: (\"{}\", \"{}\"), lut_generation: {}, card_previews: {}, "
        "local_previews: {}, raw_engine: {} }}",
        look_text(c.default_look), space_name(c.export_space), space_name(c.display_space), c.lut_generation,
        c.card_previews, c.local_previews, engine_name(c.raw_engine));
}

std::string debug_text(const std::optional<RawEngine>& engine) {
    return engine ? fmt::format("Some({})", engine_name(*engine)) : std::string("None");
}

// The LUT generation comes from the caller, as it isn't one of the settings.
RenderConfig render_config_from(const settings::Settings& settings, std::uint64_t lut_generation) {
    auto space = [](settings::OutputSpace s) {
        return s == settings::OutputSpace::DisplayP3 ? irisel::OutputSpace::display_p3 : irisel::OutputSpace::srgb;
    };
    RenderConfig c;
    c.default_look = settings.default_look;
    c.export_space = space(settings.export_options.space);
    c.display_space = space(settings.display_space);
    c.lut_generation = lut_generation;
    // True means the embedded preview is shown, so Speed gives true and any other choice false.
    c.card_previews = settings.external_thumbnails == settings::SpeedOrAccuracy::Speed;
    c.local_previews = settings.local_thumbnails == settings::SpeedOrAccuracy::Speed;
    c.raw_engine = settings.raw_engine;
    return c;
}

}  // namespace vantrel::library::thumbnails
