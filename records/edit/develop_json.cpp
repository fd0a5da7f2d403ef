/*
 * Converts the develop parameters and their curves and colour bands to and from JSON. One set of
 * templates serves both text and in-memory values, and the member functions merely pick the reader
 * or writer. The flat float fields go through a lookup by key index that reading and writing
 * share, while the tone curve, colour bands and vignette frame have branches of their own. The
 * name tables, that lookup and the index tests must therefore change together.
 */
#include "records/edit/read_helpers.hpp"
#include "records/json/checker.hpp"
#include "records/edit/records_json.hpp"

namespace vantrel_core::edit {
namespace {

using detail::assign;
using detail::read_f32;
using json::Result;

// The order must match the pointer array in `read_tone_curve`. The writer spells these keys out
// itself, so renaming one means changing both places.
constexpr std::string_view tone_curve_names[] = {"master", "red", "green", "blue"};
// Matched by position with the rows in `read_color_bands`; the writer repeats these names too.
constexpr std::string_view color_band_names[] = {"hue", "saturation", "luminance"};
// A key's position is its index in `develop_float` and in the tests for 9 and 17 below. Inserting
// a key in the middle shifts every later index, and the output order follows this table as well.
constexpr std::string_view develop_names[] = {
    "temperature", "white_reference", "tint",  "exposure",   "brightness",  "contrast",
    "highlights",  "shadows",         "gamma", "tone_curve", "saturation",  "vibrance",
    "color_depth", "blue_depth",      "hue_shift", "hue_center", "hue_range", "color_bands",
    "clarity",     "dehaze",          "vignette_amount", "vignette_midpoint", "vignette_feather",
    "vignette_frame", "vignette_rotation", "grain_amount", "grain_size"};
// Catches an added or removed key, but not two swapped ones, which would silently exchange their
// values.
static_assert(std::size(develop_names) == 27);

template <class Out, std::size_t N>
void write_floats(Out& out, const std::array<float, N>& values) {
    out.begin_array();
    for (float v : values) out.value_f32(v);
    out.end_array();
}

// The float fields of the develop parameters by key index (tone curve, bands and frame apart).
float* develop_float(DevelopParameters& d, std::size_t i) {
    // Indexes 9, 17 and 23 are left out on purpose of the float lookup: they are the tone curve,
    // the colour bands and the vignette frame, and the null result sends callers to their
    // branches.
    switch (i) {
    case 0: return &d.temperature;
    case 1: return &d.white_reference;
    case 2: return &d.tint;
    case 3: return &d.exposure;
    case 4: return &d.brightness;
    case 5: return &d.contrast;
    case 6: return &d.highlights;
    case 7: return &d.shadows;
    case 8: return &d.gamma;
    case 10: return &d.saturation;
    case 11: return &d.vibrance;
    case 12: return &d.color_depth;
    case 13: return &d.blue_depth;
    case 14: return &d.hue_shift;
    case 15: return &d.hue_center;
    case 16: return &d.hue_range;
    case 18: return &d.clarity;
    case 19: return &d.dehaze;
    case 20: return &d.vignette_amount;
    case 21: return &d.vignette_midpoint;
    case 22: return &d.vignette_feather;
    case 24: return &d.vignette_rotation;
    case 25: return &d.grain_amount;
    case 26: return &d.grain_size;
    default: return nullptr;
    }
}

const float* develop_float(const DevelopParameters& d, std::size_t i) {
    // The cast is sound because the other overload only takes addresses, and the result is const
    // again.
    return develop_float(const_cast<DevelopParameters&>(d), i);
}

}  // namespace

// Writes an array of pairs, so a curve without points becomes an empty array.
template <class Out>
void write_json(Out& out, const CurvePoints& curve) {
    out.begin_array();
    for (const Pair& p : curve.points) write_pair(out, p);
    out.end_array();
}

template <class Out>
void write_json(Out& out, const ToneCurve& curve) {
    out.begin_object();
    out.key("master");
    write_json(out, curve.master);
    out.key("red");
    write_json(out, curve.red);
    out.key("green");
    write_json(out, curve.green);
    out.key("blue");
    write_json(out, curve.blue);
    out.end_object();
}

template <class Out>
void write_json(Out& out, const ColorBands& bands) {
    out.begin_object();
    out.key("hue");
    write_floats(out, bands.hue);
    out.key("saturation");
    write_floats(out, bands.saturation);
    out.key("luminance");
    write_floats(out, bands.luminance);
    out.end_object();
}

// Writes every key in table order, whatever its value, so defaults appear in the output too.
template <class Out>
void write_json(Out& out, const DevelopParameters& d) {
    out.begin_object();
    for (std::size_t i = 0; i < std::size(develop_names); ++i) {
        out.key(develop_names[i]);
        if (const float* v = develop_float(d, i)) {
            out.value_f32(*v);
        } else if (i == 9) {
            write_json(out, d.tone_curve);
        } else if (i == 17) {
            write_json(out, d.color_bands);
        } else {
            // Reached by index 23 alone today. A new key that isn't a float needs its own branch
            // before this one, or it would be written as the vignette frame.
            write_floats(out, d.vignette_frame);
        }
    }
    out.end_object();
}

// Adds the key and its value to an object the caller has already begun.
void DevelopParameters::to_json(json::Writer& out, std::string_view key) const {
    out.key(key);
    write_json(out, *this);
}

// The compact form is the same as the full one for this record; nothing is shortened or dropped.
void DevelopParameters::to_compact_json(json::Writer& out, std::string_view key) const { to_json(out, key); }

json::Result<DevelopParameters> DevelopParameters::from_json(json::TextReader& in) {
    return read_develop_parameters(in);
}

void DevelopParameters::to_value(json::Value& object, std::string_view key) const {
    // The same template builds the value tree, which keeps its keys and order of writing in step
    // with the text form.
    json::ValueWriter out;
    write_json(out, *this);
    object.set(std::string(key), out.take());
}

json::Result<DevelopParameters> DevelopParameters::from_value(json::Value value) {
    // The reader takes over the value, so the caller's tree is moved from rather than walked in
    // place.
    json::ValueReader in(std::move(value));
    return read_develop_parameters(in);
}

template <class In>
Result<CurvePoints> read_curve_points(In& in) {
    auto points = detail::read_list(in, [](In& r) { return detail::read_f32_array<2>(r, "an array of length 2"); });
    // Errors are handed on unchanged at each level, so a failure deep in a curve reaches the
    // caller of `from_json` as it was raised.
    if (!points) return std::unexpected(points.error());
    return CurvePoints{std::move(*points)};
}

template <class In>
Result<ToneCurve> read_tone_curve(In& in) {
    ToneCurve out;
    static constexpr detail::RecordInfo info{"struct ToneCurve", tone_curve_names};
    // `i` is the key's position in `tone_curve_names`, so keys are stored by name rather than by
    // their order in the input.
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        CurvePoints* curves[] = {&out.master, &out.red, &out.green, &out.blue};
        return assign(*curves[i], read_curve_points(in));
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<ColorBands> read_color_bands(In& in) {
    ColorBands out;
    static constexpr detail::RecordInfo info{"struct ColorBands", color_band_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        std::array<float, 8>* rows[] = {&out.hue, &out.saturation, &out.luminance};
        // Each row is a fixed array of eight floats, the same length `layered_on` walks.
        return assign(*rows[i], detail::read_f32_array<8>(in, "an array of length 8"));
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<DevelopParameters> read_develop_parameters(In& in) {
    // Starts from the record's default values and is returned only on success, so a failed read
    // never exposes a half-filled record.
    DevelopParameters out;
    static constexpr detail::RecordInfo info{"struct DevelopParameters", develop_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        // The float lookup comes first and settles 24 of the 27 keys; for example, index 3 yields
        // the address of `exposure` and reads straight into it.
        if (float* v = develop_float(out, i)) return assign(*v, read_f32(in));
        if (i == 9) return assign(out.tone_curve, read_tone_curve(in));
        if (i == 17) return assign(out.color_bands, read_color_bands(in));
        // Takes whatever index is left, which is 23. As in the writer, a new key that isn't a
        // float must be tested for above.
        return assign(out.vignette_frame, detail::read_f32_array<4>(in, "an array of length 4"));
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

// The template bodies live in this file, so code elsewhere can link only to the combinations
// listed here. A new reader or writer type needs its own set of four lines.
template Result<CurvePoints> read_curve_points(json::TextReader&);
template Result<ToneCurve> read_tone_curve(json::TextReader&);
template Result<ColorBands> read_color_bands(json::TextReader&);
template Result<DevelopParameters> read_develop_parameters(json::TextReader&);

template void write_json(json::Writer&, const CurvePoints&);
template void write_json(json::Writer&, const ToneCurve&);
template void write_json(json::Writer&, const ColorBands&);
template void write_json(json::Writer&, const DevelopParameters&);
template void write_json(json::ValueWriter&, const CurvePoints&);
template void write_json(json::ValueWriter&, const ToneCurve&);
template void write_json(json::ValueWriter&, const ColorBands&);
template void write_json(json::ValueWriter&, const DevelopParameters&);
// The checker is a third output for the same writing code, so it is given exactly the keys and
// values that the text writer gets.
template void write_json(json::Checker&, const CurvePoints&);
template void write_json(json::Checker&, const ToneCurve&);
template void write_json(json::Checker&, const ColorBands&);
template void write_json(json::Checker&, const DevelopParameters&);
template Result<CurvePoints> read_curve_points(json::ValueReader&);
template Result<ToneCurve> read_tone_curve(json::ValueReader&);
template Result<ColorBands> read_color_bands(json::ValueReader&);
template Result<DevelopParameters> read_develop_parameters(json::ValueReader&);

}  // namespace vantrel_core::edit
