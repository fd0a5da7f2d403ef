/*
 * Converts presets to and from their JSON text and builds the built-in list from the engine's
 * looks. Reading goes through read_fields into plain FileFields first; from_file_json then checks
 * version, film and name before Preset::make produces the result. No files are touched here.
 */
#include "core/look/preset_file.hpp"

#include "base/unicode.hpp"
#include "records/edit/read_helpers.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/writer.hpp"
#include "engine/lut/looks.hpp"

#include <array>
#include <fmt/format.h>

namespace vantrel_core::look::presets {
namespace {

namespace detail = edit::detail;
using json::Result;

// The order is fixed by the switch in read_fields, which picks the field by its index in this
// array. A new key needs a case of its own, since the default branch reads adjustments.
constexpr std::array<std::string_view, 4> file_keys = {"vantrel_preset", "name", "film", "adjustments"};

struct FileFields {
    std::uint32_t version = 0;
    std::string name;
    std::optional<std::string> film;
    DevelopParameters adjustments;
};

Result<FileFields> read_fields(std::string_view text) {
    json::TextReader in(text);
    FileFields out;
    static constexpr detail::RecordInfo info{"struct PresetFile", file_keys, 0b11,
                                             "struct PresetFile with at least 2 elements"};
    auto read = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return detail::assign(out.version, detail::read_u32(in));
        case 1: return detail::assign(out.name, detail::read_string(in));
        case 2:
            return detail::assign(out.film, detail::read_optional(in, [](json::TextReader& r) {
                                      return detail::read_string(r);
                                  }));
        default: return detail::assign(out.adjustments, DevelopParameters::from_json(in));
        }
    });
    if (!read) return std::unexpected(read.error());
    // A complete record is not enough: an error from finish rejects the text too.
    if (auto r = in.finish(); !r) return std::unexpected(r.error());
    return out;
}

}  // namespace

std::vector<Preset> builtin_presets() {
    std::vector<Preset> out;
    out.reserve(irisel::presets::builtin_looks.size());
    for (const auto& look : irisel::presets::builtin_looks) {
        Preset preset;
        preset.name = std::string(look.name);
        preset.builtin = true;
        // The engine's code becomes the enumerator by a plain cast, so the values of
        // FilmSimulation must stay in step with the codes in builtin_looks.
        if (look.film_simulation) preset.film = static_cast<FilmSimulation>(*look.film_simulation);
        out.push_back(std::move(preset));
    }
    return out;
}

std::string to_file_json(const Preset& preset) {
    json::Writer out(json::Style::Pretty);
    out.begin_object();
    out.key("vantrel_preset");
    out.value_u64(preset_format_version);
    out.key("name");
    out.value_string(preset.name);
    // Written by display name, which from_file_json looks up again. Changing a display name would
    // make existing files with the old one fail as an unknown film simulation.
    if (preset.film) {
        out.key("film");
        out.value_string(display_name(*preset.film));
    }
    preset.adjustments.to_json(out, "adjustments");
    out.end_object();
    return out.take();
}

base::Result<Preset> from_file_json(std::string_view text) {
    auto fields = read_fields(text);
    // The whole text is parsed before the version is looked at, so a file with unreadable fields
    // gets this message whatever its version.
    if (!fields) return base::fail("not a VANTReL preset", fields.error());
    if (fields->version > preset_format_version) return base::fail("made by a newer version of VANTReL");
    std::optional<FilmSimulation> film;
    if (fields->film) {
        film = film_from_display_name(*fields->film);
        if (!film) return base::fail(fmt::format("unknown film simulation \"{}\"", *fields->film));
    }
    // Tested on the trimmed name, because make trims it and would otherwise return a preset with
    // an empty name.
    if (base::trim_white_space(fields->name).empty()) return base::fail("the preset has no name");
    return Preset::make(fields->name, film, std::move(fields->adjustments));
}

}  // namespace vantrel_core::look::presets
