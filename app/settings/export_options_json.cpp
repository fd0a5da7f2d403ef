/*
 * Reads and writes export options as JSON. Each record reader default-constructs its result and
 * gives `read_object` a table of key names and a callback, which fills the member belonging to the
 * key's index. Nested records are read from the same `TextReader`, so each reader must consume its
 * value completely before the next one goes on. The first error is passed up as `std::unexpected`
 * and the partly filled record is dropped. The writer emits the same keys in table order.
 */
#include "app/settings/export_options_json.hpp"

#include "app/settings/read_fields.hpp"
#include "records/json/writer.hpp"

#include <cmath>
#include <limits>

namespace vantrel::settings {
namespace {

using namespace detail;

// The position of a name is the case number in `read_export_options`: "space" is 0 and "format" is
// 7, which the default branch takes. Reordering a table without its switch would put values into
// the wrong members; the same holds for the tables below.
constexpr std::string_view export_names[] = {"space", "jpeg_quality", "size", "sharpening",
                                             "metadata", "watermark", "naming", "format"};
constexpr std::string_view metadata_names[] = {"scope", "location", "artist", "copyright"};
constexpr std::string_view watermark_names[] = {"kind", "text", "font", "bold", "vertical",
                                                "letter_spacing", "color", "graphic", "placement"};
constexpr std::string_view placement_names[] = {"anchor", "size", "inset", "opacity"};
constexpr std::string_view exact_names[] = {"width", "height"};
// `read_size` compares against these positions: 0 is "full", 1 is "long-edge" and 2 is "exact".
constexpr std::string_view size_forms[] = {"full", "long-edge", "exact"};

// Index 3, "opacity", falls to the default branch. A name added to the table needs its own case,
// or its value would be read into `opacity`.
Result<Placement> read_placement(TextReader& in) {
    Placement out;
    const RecordInfo info{"struct Placement", placement_names};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.anchor, read_enum<WatermarkAnchor>(in));
        case 1: return assign(out.size, read_any_f32(in));
        case 2: return assign(out.inset, read_any_f32(in));
        default: return assign(out.opacity, read_any_f32(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

Result<Watermark> read_watermark(TextReader& in) {
    Watermark out;
    const RecordInfo info{"struct Watermark", watermark_names};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.kind, read_enum<WatermarkKind>(in));
        case 1: return assign(out.text, read_text(in));
        case 2: return assign(out.font, read_text(in));
        case 3: return assign(out.bold, read_bool(in));
        case 4: return assign(out.vertical, read_bool(in));
        case 5: return assign(out.letter_spacing, read_any_f32(in));
        case 6: return assign(out.color, read_enum<WatermarkColor>(in));
        case 7: return assign(out.graphic, read_optional(in, read_path));
        // Index 8, the nested object; `read_placement` reads it with its own table, and an error
        // inside it ends this record too.
        default: return assign(out.placement, read_placement(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

Result<MetadataOptions> read_metadata(TextReader& in) {
    MetadataOptions out;
    const RecordInfo info{"struct MetadataOptions", metadata_names};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.scope, read_enum<MetadataScope>(in));
        case 1: return assign(out.location, read_bool(in));
        case 2: return assign(out.artist, read_text(in));
        default: return assign(out.copyright, read_text(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

// Reads the inner object of the "exact" form, such as {"width":1920,"height":1080}, and wraps the
// pair as the `Exact` alternative of `ExportSize`.
Result<ExportSize> read_exact(TextReader& in) {
    ExportSize::Exact out;
    const RecordInfo info{"struct variant ExportSize::Exact", exact_names, 0b11};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        return assign(i == 0 ? out.width : out.height, read_u32(in));
    });
    if (!r) return std::unexpected(r.error());
    return ExportSize{out};
}

// "full", or an object with the single key "long-edge" or "exact".
Result<ExportSize> read_size(TextReader& in) {
    // Peeking leaves the value unread, so the string branch or the object branch can still consume
    // it from its start.
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == Kind::String) {
        auto name = in.read_string();
        if (!name) return std::unexpected(name.error());
        auto form = vantrel_core::edit::detail::find_variant(in, *name, size_forms);
        if (!form) return std::unexpected(form.error());
        if (*form == 0) return ExportSize::full();
        // A bare "long-edge" or "exact" is a known name but lacks the pixels it must carry, so it
        // is refused with an error naming the form that was found.
        return std::unexpected(in.invalid_type_found("unit variant", *form == 1 ? "newtype variant" : "struct variant"));
    }
    if (*kind != Kind::Object) return std::unexpected(in.not_a_variant());
    auto name = in.begin_variant_object();
    if (!name) return std::unexpected(name.error());
    auto form = vantrel_core::edit::detail::find_variant(in, *name, size_forms);
    if (!form) return std::unexpected(form.error());
    // Starts as full, so the "full" branch below only has to consume its value: {"full":null}
    // means the same as the bare string "full".
    Result<ExportSize> size = ExportSize::full();
    if (*form == 0) {
        if (auto r = in.read_null(); !r) return std::unexpected(r.error());
    } else if (*form == 1) {
        auto pixels = read_u32(in);
        if (!pixels) return std::unexpected(pixels.error());
        size = ExportSize::long_edge(*pixels);
    } else {
        size = read_exact(in);
        if (!size) return size;
    }
    // The object opened by `begin_variant_object` must be closed here, or the caller would go on
    // reading from inside it. A second key next to the form has no branch to read it.
    if (auto r = in.end_variant_object(); !r) return std::unexpected(r.error());
    return size;
}

void write_enum_text(json::Writer& out, std::string_view text) { out.value_string(text); }

template <class E>
void write_enum(json::Writer& out, std::string_view key, E value) {
    out.key(key);
    write_enum_text(out, value_name(value));
}

// Mirrors `read_size`: full is the bare string, a long edge of 2048 becomes {"long-edge":2048},
// and an exact size nests its width and height in a second object.
void write_size(json::Writer& out, const ExportSize& size) {
    if (std::holds_alternative<ExportSize::Full>(size.value)) {
        out.value_string("full");
        return;
    }
    out.begin_object();
    if (const auto* edge = std::get_if<ExportSize::LongEdge>(&size.value)) {
        out.key("long-edge");
        out.value_u64(edge->pixels);
    } else {
        const auto& exact = std::get<ExportSize::Exact>(size.value);
        out.key("exact");
        out.begin_object();
        out.key("width");
        out.value_u64(exact.width);
        out.key("height");
        out.value_u64(exact.height);
        out.end_object();
    }
    out.end_object();
}

}  // namespace

// JSON numbers can't express NaN or infinity. NaN becomes the fallback, which therefore must not
// be NaN itself; infinity becomes the largest finite float with its sign kept, so minus infinity
// is stored as about -3.4e38. The NaN test comes first, so an infinite fallback is limited as
// well.
void write_stored_f32(json::Writer& out, float value, float fallback) {
    if (std::isnan(value)) value = fallback;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    out.value_f32(value);
}

// Members start from the defaults of `ExportOptions`, and one whose index never reaches the
// callback keeps that default.
json::Result<ExportOptions> read_export_options(json::TextReader& in) {
    ExportOptions out;
    const RecordInfo info{"struct ExportOptions", export_names};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.space, read_enum<OutputSpace>(in));
        case 1: return assign(out.jpeg_quality, read_u8(in));
        case 2: return assign(out.size, read_size(in));
        case 3: return assign(out.sharpening, read_enum<ExportSharpening>(in));
        case 4: return assign(out.metadata, read_metadata(in));
        case 5: return assign(out.watermark, read_watermark(in));
        case 6: return assign(out.naming, read_text(in));
        default: return assign(out.format, read_enum<ExportFormat>(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

void write_export_options(json::Writer& out, const ExportOptions& options) {
    // Default-constructed only to supply the fallbacks for NaN, so a broken number is stored as
    // the value a fresh record would have.
    const Placement defaults_placement;
    const Watermark defaults_watermark;
    out.begin_object();
    write_enum(out, "space", options.space);
    out.key("jpeg_quality");
    out.value_u64(options.jpeg_quality);
    out.key("size");
    write_size(out, options.size);
    write_enum(out, "sharpening", options.sharpening);

    out.key("metadata");
    out.begin_object();
    write_enum(out, "scope", options.metadata.scope);
    out.key("location");
    out.value_bool(options.metadata.location);
    out.key("artist");
    out.value_string(options.metadata.artist);
    out.key("copyright");
    out.value_string(options.metadata.copyright);
    out.end_object();

    const Watermark& w = options.watermark;
    out.key("watermark");
    out.begin_object();
    write_enum(out, "kind", w.kind);
    out.key("text");
    out.value_string(w.text);
    out.key("font");
    out.value_string(w.font);
    out.key("bold");
    out.value_bool(w.bold);
    out.key("vertical");
    out.value_bool(w.vertical);
    out.key("letter_spacing");
    write_stored_f32(out, w.letter_spacing, defaults_watermark.letter_spacing);
    write_enum(out, "color", w.color);
    out.key("graphic");
    // An absent graphic is written as null rather than left out, the counterpart of
    // `read_optional` in `read_watermark`. A present path is written in its native form, without
    // conversion.
    if (w.graphic) {
        out.value_string(w.graphic->native());
    } else {
        out.value_null();
    }
    out.key("placement");
    out.begin_object();
    write_enum(out, "anchor", w.placement.anchor);
    out.key("size");
    write_stored_f32(out, w.placement.size, defaults_placement.size);
    out.key("inset");
    write_stored_f32(out, w.placement.inset, defaults_placement.inset);
    out.key("opacity");
    write_stored_f32(out, w.placement.opacity, defaults_placement.opacity);
    // Closes the placement, and the next call closes the watermark around it; "naming" and
    // "format" belong to the outer object again.
    out.end_object();
    out.end_object();

    out.key("naming");
    out.value_string(options.naming);
    write_enum(out, "format", options.format);
    out.end_object();
}

}  // namespace vantrel::settings
