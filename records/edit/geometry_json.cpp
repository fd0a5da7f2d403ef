/*
 * Turns the lens, crop and heal-spot records into JSON and back. Each write_json overload writes
 * its fields in a fixed order and leaves nested records to their own overload. Each reader hands
 * read_record a table of names and a callback that takes a field's index in that table, so a name
 * table and the fields behind it must stay in the same order. The explicit instantiations at the
 * end decide which writers and readers can be linked against.
 */
#include "records/edit/read_helpers.hpp"
#include "records/json/checker.hpp"
#include "records/edit/records_json.hpp"

namespace vantrel_core::edit {
namespace {

using detail::assign;
using detail::read_f32;
using json::Result;

constexpr std::string_view lens_names[] = {"profile", "sliders"};
// Used for both writing and reading, and paired by position with slider_field: index 3 is
// "vignetting" here and s.vignetting there. A name added or moved in one list must be added or
// moved in the other.
constexpr std::string_view slider_names[] = {"distortion", "red", "blue", "vignetting", "vertical", "horizontal"};
constexpr std::string_view rect_names[] = {"x0", "y0", "x1", "y1"};
constexpr std::string_view crop_names[] = {"rect", "image", "aspect", "locked", "portrait", "quarter", "straighten"};
constexpr std::string_view spot_names[] = {"center", "source", "radius", "feather", "opacity", "mode"};
// Indexed by the numeric value of HealMode when writing, and the value read back is cast to
// HealMode, so the names must follow the order of the enum's values.
constexpr std::string_view heal_mode_names[] = {"heal", "clone"};

// The array is local, but its entries point into s, so the returned pointer is good for as long as
// s is. i is not checked and must be below 6, the length of slider_names.
float* slider_field(LensSliders& s, std::size_t i) {
    float* fields[] = {&s.distortion, &s.red, &s.blue, &s.vignetting, &s.vertical, &s.horizontal};
    return fields[i];
}

float* rect_field(Rect& r, std::size_t i) {
    float* fields[] = {&r.x0, &r.y0, &r.x1, &r.y1};
    return fields[i];
}

}  // namespace

// Compares exactly, with no tolerance; a NaN in straighten makes a crop unequal even to itself.
bool Crop::operator==(const Crop& o) const {
    return rect == o.rect && image == o.image && aspect == o.aspect && locked == o.locked && portrait == o.portrait &&
           quarter == o.quarter && straighten == o.straighten;
}

// True when there is no turn, no straightening, and the rect spans the whole image. For an image
// of 6000 by 4000 that means x0 0, y0 0, x1 6000, y1 4000: the rect is in the units of image, not
// in fractions of it. aspect, locked and portrait have no say.
bool Crop::is_identity() const {
    return quarter == 0 && straighten == 0.0f && rect.x0 == 0.0f && rect.y0 == 0.0f && rect.x1 == image[0] &&
           rect.y1 == image[1];
}

template <class Out>
void write_json(Out& out, const LensSliders& s) {
    out.begin_object();
    // slider_field needs a mutable reference, so the const argument is copied first; the copy is
    // only read.
    LensSliders copy = s;
    for (std::size_t i = 0; i < std::size(slider_names); ++i) {
        out.key(slider_names[i]);
        out.value_f32(*slider_field(copy, i));
    }
    out.end_object();
}

template <class Out>
void write_json(Out& out, const LensEdit& lens) {
    out.begin_object();
    out.key("profile");
    out.value_bool(lens.profile);
    out.key("sliders");
    write_json(out, lens.sliders);
    out.end_object();
}

template <class Out>
void write_json(Out& out, const Rect& r) {
    out.begin_object();
    Rect copy = r;
    for (std::size_t i = 0; i < std::size(rect_names); ++i) {
        out.key(rect_names[i]);
        out.value_f32(*rect_field(copy, i));
    }
    out.end_object();
}

template <class Out>
void write_json(Out& out, const Crop& crop) {
    out.begin_object();
    out.key("rect");
    write_json(out, crop.rect);
    out.key("image");
    write_pair(out, crop.image);
    out.key("aspect");
    out.value_u64(crop.aspect);
    out.key("locked");
    out.value_bool(crop.locked);
    out.key("portrait");
    out.value_bool(crop.portrait);
    out.key("quarter");
    out.value_u64(crop.quarter);
    out.key("straighten");
    out.value_f32(crop.straighten);
    out.end_object();
}

template <class Out>
void write_json(Out& out, const HealSpot& spot) {
    out.begin_object();
    out.key("center");
    write_pair(out, spot.center);
    out.key("source");
    write_pair(out, spot.source);
    out.key("radius");
    out.value_f32(spot.radius);
    out.key("feather");
    out.value_f32(spot.feather);
    out.key("opacity");
    out.value_f32(spot.opacity);
    out.key("mode");
    // The cast value is an unchecked index, so mode must hold 0 or 1.
    out.value_string(heal_mode_names[static_cast<std::size_t>(spot.mode)]);
    out.end_object();
}

template <class In>
Result<LensSliders> read_lens_sliders(In& in) {
    // Starts from the struct's own defaults; a field the callback is not called for keeps them.
    LensSliders out;
    static constexpr detail::RecordInfo info{"struct LensSliders", slider_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) { return assign(*slider_field(out, i), read_f32(in)); });
    // On failure the partly filled record is dropped and only the error goes back.
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<LensEdit> read_lens(In& in) {
    LensEdit out;
    static constexpr detail::RecordInfo info{"struct LensEdit", lens_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        if (i == 0) return assign(out.profile, detail::read_bool(in));
        return assign(out.sliders, read_lens_sliders(in));
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<Rect> read_rect(In& in) {
    Rect out;
    // The mask has one bit per name and the text counts the same four elements; both have to
    // change along with rect_names.
    static constexpr detail::RecordInfo info{"struct Rect", rect_names, 0b1111, "struct Rect with 4 elements"};
    auto r = detail::read_record(in, info, [&](std::size_t i) { return assign(*rect_field(out, i), read_f32(in)); });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<Crop> read_crop(In& in) {
    Crop out;
    static constexpr detail::RecordInfo info{"struct Crop", crop_names, 0b111'1111, "struct Crop with 7 elements"};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        // The cases follow crop_names, so a name inserted in the middle shifts the index of those
        // after it. The default branch stands for index 6, straighten.
        switch (i) {
        case 0: return assign(out.rect, read_rect(in));
        case 1: return assign(out.image, detail::read_f32_array<2>(in, "a tuple of size 2"));
        case 2: return assign(out.aspect, detail::read_u64(in, "usize"));
        case 3: return assign(out.locked, detail::read_bool(in));
        case 4: return assign(out.portrait, detail::read_bool(in));
        case 5: return assign(out.quarter, detail::read_u8(in));
        default: return assign(out.straighten, read_f32(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<HealSpot> read_heal_spot(In& in) {
    HealSpot out;
    static constexpr detail::RecordInfo info{"struct HealSpot", spot_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.center, detail::read_f32_array<2>(in, "an array of length 2"));
        case 1: return assign(out.source, detail::read_f32_array<2>(in, "an array of length 2"));
        case 2: return assign(out.radius, read_f32(in));
        case 3: return assign(out.feather, read_f32(in));
        case 4: return assign(out.opacity, read_f32(in));
        default: {
            auto mode = detail::read_unit_enum(in, heal_mode_names);
            if (!mode) return std::unexpected(mode.error());
            out.mode = static_cast<HealMode>(*mode);
            return {};
        }
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

// The templates are defined in this .cpp, so code elsewhere can link only to the combinations
// instantiated here. A new reader or writer type, or a new record, needs its own lines in this
// list.
template Result<LensSliders> read_lens_sliders(json::TextReader&);
template Result<LensEdit> read_lens(json::TextReader&);
template Result<Rect> read_rect(json::TextReader&);
template Result<Crop> read_crop(json::TextReader&);
template Result<HealSpot> read_heal_spot(json::TextReader&);

template void write_json(json::Writer&, const LensSliders&);
template void write_json(json::Writer&, const LensEdit&);
template void write_json(json::Writer&, const Rect&);
template void write_json(json::Writer&, const Crop&);
template void write_json(json::Writer&, const HealSpot&);
template void write_json(json::ValueWriter&, const LensSliders&);
template void write_json(json::ValueWriter&, const LensEdit&);
template void write_json(json::ValueWriter&, const Rect&);
template void write_json(json::ValueWriter&, const Crop&);
template void write_json(json::ValueWriter&, const HealSpot&);
template void write_json(json::Checker&, const LensSliders&);
template void write_json(json::Checker&, const LensEdit&);
template void write_json(json::Checker&, const Rect&);
template void write_json(json::Checker&, const Crop&);
template void write_json(json::Checker&, const HealSpot&);
template Result<LensSliders> read_lens_sliders(json::ValueReader&);
template Result<LensEdit> read_lens(json::ValueReader&);
template Result<Rect> read_rect(json::ValueReader&);
template Result<Crop> read_crop(json::ValueReader&);
template Result<HealSpot> read_heal_spot(json::ValueReader&);

}  // namespace vantrel_core::edit
