/*
 * Converts masks, their shapes and their local adjustments between JSON and the structs, as
 * templates over the reader and writer types. Reading runs from read_masks through read_mask to
 * read_shape and read_local_adjustments, and errors travel up as unexpected results. The name
 * tables tie the two directions together: a name's position is the index the readers branch on,
 * and the writers look up kinds, shapes and adjustments by the same position, so tables, switches
 * and enum order must change together. Paint fills are gathered in one PendingFills during parsing
 * and decoded after the list has been read.
 */
#include "records/edit/paint_json.hpp"
#include "records/json/checker.hpp"
#include "records/edit/read_helpers.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value.hpp"

#include <fmt/format.h>

#include <functional>

namespace vantrel_core::edit {
namespace {

using detail::assign;
using detail::read_f32;
using json::Result;

// Entry i names the member that adjust_field(a, i) returns, and write_json emits the keys in this
// order. A name added here needs an entry at the same position in adjust_field's array, or that
// array is indexed past its end.
constexpr std::string_view adjust_names[] = {"exposure",   "highlights", "shadows", "brightness",  "contrast",
                                             "temperature", "tint",      "saturation", "vibrance", "clarity",
                                             "color_shift", "hue_shift", "hue_center", "hue_range"};
// The cases of read_mask's switch are positions in this table: "id" is 0, and "paint", at 8, takes
// the default branch. The writer spells these keys itself, so a renamed key must be changed there
// too.
constexpr std::string_view mask_names[] = {"id", "name", "kind", "visible", "invert", "opacity", "shape", "adjust", "paint"};
// Positions are cast to MaskKind when reading and from it when writing, so this order must equal
// the order of the enum's values.
constexpr std::string_view mask_kind_names[] = {"linear", "radial", "brush", "subject", "background"};
// Positions serve as the tag in both shape readers and as the index of the active alternative in
// MaskShape::value when writing. Reordering the variant without this table would write one shape
// under another's name.
constexpr std::string_view shape_names[] = {"empty", "whole", "linear", "radial"};
constexpr std::string_view linear_names[] = {"start", "end"};
constexpr std::string_view radial_names[] = {"center", "radius", "rotation", "feather"};

// Gives the float member for position i of adjust_names, or null at position 10, color_shift,
// which is a bool; callers take null as the sign to handle that member themselves. The pointer
// leads into `a`, so it is valid just as long as `a` is. i isn't checked and must be below 14.
float* adjust_field(LocalAdjustments& a, std::size_t i) {
    float* fields[] = {&a.exposure, &a.highlights, &a.shadows, &a.brightness, &a.contrast,
                       &a.temperature, &a.tint, &a.saturation, &a.vibrance, &a.clarity,
                       nullptr, &a.hue_shift, &a.hue_center, &a.hue_range};
    return fields[i];
}

// Values of a shape's keys are parsed first and interpreted once the tag is known.
template <class In>
Result<float> f32_from(In& in, const json::Value& v) {
    if (v.kind() != json::Kind::Number) return std::unexpected(in.invalid_type_found(json::describe(v), "f32"));
    const float value = v.as_number().to_f32();
    // A number can be well-formed JSON and still have no finite f32 value, so the check follows
    // the conversion. The error quotes the number as it was read, not the converted one.
    if (!std::isfinite(value)) return std::unexpected(in.invalid_value(v.as_number(), "a finite f32"));
    return value;
}

// Turns an already parsed value into two floats; shape_from_array reads its pairs straight from
// the input instead.
template <class In>
Result<Pair> pair_from(In& in, const json::Value& v) {
    if (v.kind() != json::Kind::Array)
        return std::unexpected(in.invalid_type_found(json::describe(v), "an array of length 2"));
    const auto& items = v.as_array();
    // Too short and too long are worded differently: [1] reports length 1 against "an array of
    // length 2", [1, 2, 3] reports length 3 against "2 elements in sequence". Past both checks,
    // items[0] and items[1] exist.
    if (items.size() < 2) return std::unexpected(in.invalid_length(items.size(), "an array of length 2"));
    if (items.size() > 2) return std::unexpected(in.invalid_length(items.size(), "2 elements in sequence"));
    Pair out{};
    for (std::size_t i = 0; i < 2; ++i)
        if (auto r = assign(out[i], f32_from(in, items[i])); !r) return std::unexpected(r.error());
    return out;
}

// A key and its parsed value, kept while the shape's tag is still unknown. Both are owned, since
// the key string is reused for the next key.
struct Held {
    std::string key;
    json::Value value;
};

// Reads the fields of a shape variant from the held keys; other keys are ignored.
template <class In, std::size_t N>
Result<void> fields_from(In& in, const std::vector<Held>& held, const std::string_view (&names)[N],
                         const std::function<Result<void>(std::size_t, const json::Value&)>& field) {
    // Bit i is set once names[i] has been met. With the two or four names used here the bits fit
    // easily in an unsigned.
    unsigned seen = 0;
    for (const Held& h : held) {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] != h.key) continue;
            // Duplicates are noticed just for names of the chosen variant: a repeated "radius"
            // fails for a radial shape but passes for a linear one, where it matches no name.
            if (seen & (1u << i)) return std::unexpected(in.duplicate_field(names[i]));
            seen |= 1u << i;
            if (auto r = field(i, h.value); !r) return r;
        }
    }
    // Missing names are reported in table order, not text order. A radial shape holding just
    // "center" and "rotation" has seen = 0b0101, so "radius" is the one reported.
    for (std::size_t i = 0; i < N; ++i)
        if (!(seen & (1u << i))) return std::unexpected(in.missing_field(names[i]));
    return {};
}

// Reads the object form, such as {"start": [0, 0], "type": "linear", "end": [1, 1]}. "type" may
// stand anywhere among the keys, so the others are held until the object ends and then matched
// against the names of the variant it chose.
template <class In>
Result<MaskShape> shape_from_object(In& in) {
    if (auto r = in.begin_object(); !r) return std::unexpected(r.error());
    std::optional<std::size_t> tag;
    std::vector<Held> held;
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        if (key == "type") {
            if (tag) return std::unexpected(in.duplicate_field("type"));
            // The kind is looked at before reading, so that a tag of another type is reported as a
            // bad variant identifier.
            auto kind = in.peek();
            if (!kind) return std::unexpected(kind.error());
            if (*kind != json::Kind::String) return std::unexpected(in.invalid_type("variant identifier"));
            auto name = in.read_string();
            if (!name) return std::unexpected(name.error());
            auto index = detail::find_variant(in, *name, shape_names);
            if (!index) return std::unexpected(index.error());
            tag = *index;
            continue;
        }
        auto value = detail::read_any(in);
        if (!value) return std::unexpected(value.error());
        held.push_back(Held{key, std::move(*value)});
    }
    // This can't be decided before the loop ends, because "type" may be the last key.
    if (!tag) return std::unexpected(in.missing_field("type"));
    MaskShape out;
    switch (*tag) {
    // Shapes without fields drop whatever was held, so extra keys beside "type" are no error here.
    case 0: out.value = MaskShape::Empty{}; return out;
    case 1: out.value = MaskShape::Whole{}; return out;
    case 2: {
        MaskShape::Linear linear;
        auto r = fields_from(in, held, linear_names, [&](std::size_t i, const json::Value& v) {
            return assign(i == 0 ? linear.start : linear.end, pair_from(in, v));
        });
        if (!r) return std::unexpected(r.error());
        out.value = linear;
        return out;
    }
    // Stands for tag 3, "radial": the tag is a position in shape_names, and 0 to 2 are handled
    // above.
    default: {
        MaskShape::Radial radial;
        auto r = fields_from(in, held, radial_names, [&](std::size_t i, const json::Value& v) -> Result<void> {
            switch (i) {
            case 0: return assign(radial.center, pair_from(in, v));
            case 1: return assign(radial.radius, pair_from(in, v));
            case 2: return assign(radial.rotation, f32_from(in, v));
            default: return assign(radial.feather, f32_from(in, v));
            }
        });
        if (!r) return std::unexpected(r.error());
        out.value = radial;
        return out;
    }
    }
}

// Counts what is left of an array, for the length named in an error.
template <class In>
Result<std::size_t> count_rest(In& in, std::size_t counted) {
    for (;;) {
        auto more = in.next_element();
        if (!more) return std::unexpected(more.error());
        if (!*more) return counted;
        if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
        ++counted;
    }
}

// Reads the array form, the tag first and then the fields by position, such as ["linear", [0, 0],
// [1, 1]]. As the tag is known before the fields, they are read directly into place and nothing is
// held.
template <class In>
Result<MaskShape> shape_from_array(In& in) {
    if (auto r = in.begin_array(); !r) return std::unexpected(r.error());
    auto more = in.next_element();
    if (!more) return std::unexpected(more.error());
    if (!*more) return std::unexpected(in.missing_field("type"));
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != json::Kind::String) return std::unexpected(in.invalid_type("variant identifier"));
    auto name = in.read_string();
    if (!name) return std::unexpected(name.error());
    auto tag = detail::find_variant(in, *name, shape_names);
    if (!tag) return std::unexpected(tag.error());

    // Both tables are indexed by the tag. The empty texts are never used, since a count of 0 keeps
    // the loop that reads them from running.
    static constexpr std::size_t field_counts[] = {0, 0, 2, 4};
    static constexpr std::string_view short_texts[] = {
        "", "", "struct variant MaskShape::Linear with 2 elements", "struct variant MaskShape::Radial with 4 elements"};
    const std::size_t wanted = field_counts[*tag];
    // Both are declared because the tag is known just at run time; the loop fills the one it
    // selects, and the final switch stores that one.
    MaskShape::Linear linear;
    MaskShape::Radial radial;
    for (std::size_t i = 0; i < wanted; ++i) {
        auto next = in.next_element();
        if (!next) return std::unexpected(next.error());
        // i is the number of fields already read, without the tag: ["radial", [0, 0], [1, 1]] ends
        // at i = 2 and reports length 2 where 4 elements are wanted.
        if (!*next) return std::unexpected(in.invalid_length(i, short_texts[*tag]));
        Result<void> r;
        if (*tag == 2) {
            r = assign(i == 0 ? linear.start : linear.end, detail::read_f32_array<2>(in, "an array of length 2"));
        } else if (i < 2) {
            r = assign(i == 0 ? radial.center : radial.radius, detail::read_f32_array<2>(in, "an array of length 2"));
        } else {
            r = assign(i == 2 ? radial.rotation : radial.feather, read_f32(in));
        }
        if (!r) return std::unexpected(r.error());
    }
    // Runs even when no fields are wanted, because it also reads up to the end of the array. For
    // ["linear", [0, 0], [1, 1], 5] counting starts at 2 and gives 3, which the next check
    // refuses.
    auto total = count_rest(in, wanted);
    if (!total) return std::unexpected(total.error());
    if (*total != wanted)
        return std::unexpected(in.invalid_length(*total, fmt::format("{} elements in sequence", wanted)));
    MaskShape out;
    switch (*tag) {
    case 0: out.value = MaskShape::Empty{}; break;
    case 1: out.value = MaskShape::Whole{}; break;
    case 2: out.value = linear; break;
    default: out.value = radial; break;
    }
    return out;
}

// Peeking leaves the value in place, so the chosen reader can open the object or array itself.
template <class In>
Result<MaskShape> read_shape(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == json::Kind::Object) return shape_from_object(in);
    if (*kind == json::Kind::Array) return shape_from_array(in);
    return std::unexpected(in.invalid_type("internally tagged enum MaskShape"));
}

// Reads one mask by handing read_record a callback that gets a position in mask_names. Fills met
// in the paint list go into the caller's `fills`, so a mask returned from here may still have
// fills waiting for read_masks to decode them.
template <class In>
Result<Mask> read_mask(In& in, PendingFills& fills) {
    Mask out;
    static constexpr detail::RecordInfo info{"struct Mask", mask_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.id, detail::read_u64(in));
        case 1: return assign(out.name, detail::read_string(in));
        case 2: {
            // read_unit_enum yields a position in mask_kind_names rather than a MaskKind, so this
            // case converts it instead of assigning directly.
            auto kind = detail::read_unit_enum(in, mask_kind_names);
            if (!kind) return std::unexpected(kind.error());
            out.kind = static_cast<MaskKind>(*kind);
            return {};
        }
        case 3: return assign(out.visible, detail::read_bool(in));
        case 4: return assign(out.invert, detail::read_bool(in));
        case 5: return assign(out.opacity, read_f32(in));
        case 6: return assign(out.shape, read_shape(in));
        case 7: return assign(out.adjust, read_local_adjustments(in));
        default: return assign(out.paint, detail::read_list(in, [&](In& r) { return read_paint_op(r, fills); }));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

}  // namespace

// Paint sizes are compared along with the plain members, before the loop, so other.paint[i] is in
// range there. The operations are compared one by one through PaintOp::eq, and their order counts.
bool Mask::operator==(const Mask& other) const {
    if (!(id == other.id && name == other.name && kind == other.kind && visible == other.visible &&
          invert == other.invert && opacity == other.opacity && shape == other.shape && adjust == other.adjust &&
          paint.size() == other.paint.size()))
        return false;
    for (std::size_t i = 0; i < paint.size(); ++i)
        if (!PaintOp::eq(paint[i], other.paint[i])) return false;
    return true;
}

template <class Out>
void write_json(Out& out, const LocalAdjustments& adjust) {
    // adjust_field hands out pointers to mutable floats and so can't take the const argument; the
    // copy lets reader and writer share that one mapping.
    LocalAdjustments copy = adjust;
    out.begin_object();
    for (std::size_t i = 0; i < std::size(adjust_names); ++i) {
        out.key(adjust_names[i]);
        // Null comes just for color_shift, the one member written as a bool.
        if (float* v = adjust_field(copy, i)) {
            out.value_f32(*v);
        } else {
            out.value_bool(adjust.color_shift);
        }
    }
    out.end_object();
}

// Writes the object form, which shape_from_object reads back; the array form is accepted when
// reading but not produced. Empty and Whole match neither branch and leave just the "type" key.
template <class Out>
void write_json(Out& out, const MaskShape& shape) {
    out.begin_object();
    out.key("type");
    out.value_string(shape_names[shape.value.index()]);
    if (const auto* linear = std::get_if<MaskShape::Linear>(&shape.value)) {
        out.key("start");
        write_pair(out, linear->start);
        out.key("end");
        write_pair(out, linear->end);
    } else if (const auto* radial = std::get_if<MaskShape::Radial>(&shape.value)) {
        out.key("center");
        write_pair(out, radial->center);
        out.key("radius");
        write_pair(out, radial->radius);
        out.key("rotation");
        out.value_f32(radial->rotation);
        out.key("feather");
        out.value_f32(radial->feather);
    }
    out.end_object();
}

// Returns a result, unlike the other two writers here, because writing a paint operation can fail.
// In that case the array and the object are left open, so the caller must not use what was written
// as complete JSON.
template <class Out>
json::Result<void> write_json(Out& out, const Mask& mask) {
    out.begin_object();
    out.key("id");
    out.value_u64(mask.id);
    out.key("name");
    out.value_string(mask.name);
    out.key("kind");
    // The kind is used as an index without a check, so it must be one of the five values named in
    // the table.
    out.value_string(mask_kind_names[static_cast<std::size_t>(mask.kind)]);
    out.key("visible");
    out.value_bool(mask.visible);
    out.key("invert");
    out.value_bool(mask.invert);
    out.key("opacity");
    out.value_f32(mask.opacity);
    out.key("shape");
    write_json(out, mask.shape);
    out.key("adjust");
    write_json(out, mask.adjust);
    out.key("paint");
    out.begin_array();
    for (const auto& op : mask.paint) {
        if (auto r = write_paint_op(out, *op); !r) return r;
    }
    out.end_array();
    out.end_object();
    return {};
}

template <class In>
Result<LocalAdjustments> read_local_adjustments(In& in) {
    LocalAdjustments out;
    static constexpr detail::RecordInfo info{"struct LocalAdjustments", adjust_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        // A non-null pointer means a float member of `out`, which is filled in place; null leaves
        // color_shift, read as a bool below.
        if (float* v = adjust_field(out, i)) return assign(*v, read_f32(in));
        return assign(out.color_shift, detail::read_bool(in));
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<std::vector<Mask>> read_masks(In& in, FillReading reading, const std::atomic<bool>* stop,
                                     std::shared_ptr<const std::string> text) {
    // All the fills of the edit's masks decode within one limit.
    PendingFills fills(reading, stop, std::move(text));
    auto masks = detail::read_list(in, [&](In& r) -> Result<Mask> {
        auto kind = r.peek();
        if (!kind) return std::unexpected(kind.error());
        // Objects and arrays both go on to read_mask; anything else is refused here with an error
        // that names the struct.
        if (*kind != json::Kind::Object && *kind != json::Kind::Array)
            return std::unexpected(r.invalid_type("struct Mask"));
        return read_mask(r, fills);
    });
    // A fill read before a later error may fail first: the first error in the text is the one said.
    if (auto failed = fills.decode()) return std::unexpected(in.custom_at(failed->where, std::move(failed->message)));
    return masks;
}

// The template bodies are in this source file, so other files can link just to the instantiations
// listed from here on. A new reader or writer type needs its own lines, or its use fails at link
// time.
template Result<LocalAdjustments> read_local_adjustments(json::TextReader&);
template Result<std::vector<Mask>> read_masks(json::TextReader&, FillReading, const std::atomic<bool>*,
                                                            std::shared_ptr<const std::string>);

template void write_json(json::Writer&, const LocalAdjustments&);
template void write_json(json::Writer&, const MaskShape&);
template json::Result<void> write_json(json::Writer&, const Mask&);
template void write_json(json::ValueWriter&, const LocalAdjustments&);
template void write_json(json::ValueWriter&, const MaskShape&);
template json::Result<void> write_json(json::ValueWriter&, const Mask&);
template void write_json(json::Checker&, const LocalAdjustments&);
template void write_json(json::Checker&, const MaskShape&);
template json::Result<void> write_json(json::Checker&, const Mask&);
template Result<LocalAdjustments> read_local_adjustments(json::ValueReader&);
template Result<std::vector<Mask>> read_masks(json::ValueReader&, FillReading, const std::atomic<bool>*,
                                                            std::shared_ptr<const std::string>);

}  // namespace vantrel_core::edit
