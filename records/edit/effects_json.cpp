/*
 * Writes and reads the bloom, noise and sharpening records and the kept preset copy as JSON
 * objects. The three records made only of floats share write_floats and read_floats; each supplies
 * a name list and a function from key index to field. The preset copy has its own code, because it
 * holds an optional text and a whole set of develop parameters. The explicit instantiations at the
 * end make these templates available to other source files.
 */
#include "records/edit/read_helpers.hpp"
#include "records/json/checker.hpp"
#include "records/edit/records_json.hpp"

namespace vantrel_core::edit {
namespace {

using detail::assign;
using detail::read_f32;
using json::Result;

// Order carries meaning in these lists: a name's position selects the field on reading and pairs
// with the value on writing, so the field functions and the value lists must follow it.
constexpr std::string_view preset_copy_names[] = {"film", "adjustments"};
constexpr std::string_view bloom_names[] = {"amount", "threshold", "radius"};
constexpr std::string_view noise_names[] = {"luminance", "luminance_detail", "color", "color_detail"};
constexpr std::string_view sharpen_names[] = {"amount", "radius", "detail", "masking"};

// Pairs values with names by position: for bloom, the second value goes under "threshold". There
// must be no more values than N, since names is indexed without a check.
template <class Out, std::size_t N>
void write_floats(Out& out, const std::string_view (&names)[N], std::initializer_list<float> values) {
    out.begin_object();
    std::size_t i = 0;
    for (float v : values) {
        out.key(names[i++]);
        out.value_f32(v);
    }
    out.end_object();
}

// Records made only of floats, read by key index.
template <class In, class T, std::size_t N>
Result<T> read_floats(In& in, std::string_view expecting, const std::string_view (&names)[N], float* (*field)(T&, std::size_t)) {
    // Fields start at T's defaults and keep them when their key is absent, so a bloom object with
    // only "amount" still has threshold 0.75 and radius 0.4.
    T out;
    const detail::RecordInfo info{expecting, names};
    auto r = detail::read_record(in, info, [&](std::size_t i) { return assign(*field(out, i), read_f32(in)); });
    if (!r) return std::unexpected(r.error());
    return out;
}

float* bloom_field(BloomParameters& b, std::size_t i) {
    // The pointers lead to the record's own members, so the result stays valid after this local
    // array is gone; i must be below 3.
    float* fields[] = {&b.amount, &b.threshold, &b.radius};
    return fields[i];
}

float* noise_field(NoiseParameters& n, std::size_t i) {
    float* fields[] = {&n.luminance, &n.luminance_detail, &n.color, &n.color_detail};
    return fields[i];
}

float* sharpen_field(SharpenParameters& s, std::size_t i) {
    float* fields[] = {&s.amount, &s.radius, &s.detail, &s.masking};
    return fields[i];
}

}  // namespace

template <class Out>
void write_json(Out& out, const PresetCopy& copy) {
    out.begin_object();
    out.key("film");
    // A missing film is written as null, which read_optional turns back into an empty optional.
    if (copy.film) {
        out.value_string(*copy.film);
    } else {
        out.value_null();
    }
    out.key("adjustments");
    write_json(out, copy.adjustments);
    out.end_object();
}

template <class Out>
void write_json(Out& out, const BloomParameters& b) {
    write_floats(out, bloom_names, {b.amount, b.threshold, b.radius});
}

template <class Out>
void write_json(Out& out, const NoiseParameters& n) {
    write_floats(out, noise_names, {n.luminance, n.luminance_detail, n.color, n.color_detail});
}

template <class Out>
void write_json(Out& out, const SharpenParameters& s) {
    write_floats(out, sharpen_names, {s.amount, s.radius, s.detail, s.masking});
}

template <class In>
Result<PresetCopy> read_preset_copy(In& in) {
    PresetCopy out;
    static constexpr detail::RecordInfo info{"struct PresetCopy", preset_copy_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        // Index 0 is film; with two names in the list, the other index is adjustments.
        if (i == 0) return assign(out.film, detail::read_optional(in, [](In& r) { return detail::read_string(r); }));
        return assign(out.adjustments, read_develop_parameters(in));
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<BloomParameters> read_bloom(In& in) {
    return read_floats<In, BloomParameters>(in, "struct BloomParameters", bloom_names, bloom_field);
}

template <class In>
Result<NoiseParameters> read_noise(In& in) {
    return read_floats<In, NoiseParameters>(in, "struct NoiseParameters", noise_names, noise_field);
}

template <class In>
Result<SharpenParameters> read_sharpening(In& in) {
    return read_floats<In, SharpenParameters>(in, "struct SharpenParameters", sharpen_names, sharpen_field);
}

// Each record needs five lines in this block: two readers (text and value) and three sinks (text,
// value and checker). One left out shows up as a link error when another source file uses it.
template Result<PresetCopy> read_preset_copy(json::TextReader&);
template Result<BloomParameters> read_bloom(json::TextReader&);
template Result<NoiseParameters> read_noise(json::TextReader&);
template Result<SharpenParameters> read_sharpening(json::TextReader&);

template void write_json(json::Writer&, const PresetCopy&);
template void write_json(json::Writer&, const BloomParameters&);
template void write_json(json::Writer&, const NoiseParameters&);
template void write_json(json::Writer&, const SharpenParameters&);
template void write_json(json::ValueWriter&, const PresetCopy&);
template void write_json(json::ValueWriter&, const BloomParameters&);
template void write_json(json::ValueWriter&, const NoiseParameters&);
template void write_json(json::ValueWriter&, const SharpenParameters&);
template void write_json(json::Checker&, const PresetCopy&);
template void write_json(json::Checker&, const BloomParameters&);
template void write_json(json::Checker&, const NoiseParameters&);
template void write_json(json::Checker&, const SharpenParameters&);
template Result<PresetCopy> read_preset_copy(json::ValueReader&);
template Result<BloomParameters> read_bloom(json::ValueReader&);
template Result<NoiseParameters> read_noise(json::ValueReader&);
template Result<SharpenParameters> read_sharpening(json::ValueReader&);

}  // namespace vantrel_core::edit
