/*
 * Turns an edit into JSON and back with one templated walk in each direction. write_json visits
 * the fields and feeds the sink it is given: a text writer, a value writer, or a checker that only
 * looks for values no reader would take back. read_edit goes the other way, from text or from a
 * value, and picks the field by the key's position in edit_names. The reading functions differ in
 * how mask fills are read and in whether a stop flag or the shared text goes along. The pretty and
 * value forms check for unreadable values after writing; the compact ones do not.
 */
#include "records/edit/read_helpers.hpp"
#include "records/json/checker.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/text_reader.hpp"

#include <fmt/format.h>

namespace vantrel_core::edit {
namespace {

using detail::assign;
using json::Result;

// The position of a name is its case number in read_edit, so a name inserted in the middle shifts
// the cases after it: "crop" is 9 and "masks" is 10.
constexpr std::string_view edit_names[] = {"preset", "preset_copy", "develop", "color_shift", "white_balance",
                                           "bloom",  "lens",        "noise",   "sharpening",  "crop",
                                           "masks",  "spots",       "rating",  "flag",        "raw_engine"};
// Indexed by WhiteBalanceMode::Kind and cast back to it, so both must keep the same order; the two
// lists below pair with PhotoFlag and RawEngine in the same way.
constexpr std::string_view white_balance_names[] = {"as_shot", "auto", "custom", "preset"};
constexpr std::string_view flag_names[] = {"none", "pick", "reject"};
constexpr std::string_view raw_engine_names[] = {"brisco", "apple"};

// Must equal both the position of "preset" above and Kind::Preset, the one mode that carries a
// name.
constexpr std::size_t preset_variant = 3;

template <class In>
Result<WhiteBalanceMode> read_white_balance(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    // A bare string stands for a mode without data: "auto" is index 1 and becomes Kind::Auto. A
    // bare "preset" is refused, because its name would be missing.
    if (*kind == json::Kind::String) {
        auto name = in.read_string();
        if (!name) return std::unexpected(name.error());
        auto index = detail::find_variant(in, *name, white_balance_names);
        if (!index) return std::unexpected(index.error());
        if (*index == preset_variant) return std::unexpected(in.invalid_type_found("unit variant", "newtype variant"));
        return WhiteBalanceMode{static_cast<WhiteBalanceMode::Kind>(*index), {}};
    }
    if (*kind != json::Kind::Object) return std::unexpected(in.not_a_variant());
    // The object form has the mode as its key. {"preset": "Warm"} yields the name Warm; for the
    // other modes the value must be null, so {"auto": null} reads the same as "auto".
    auto name = in.begin_variant_object();
    if (!name) return std::unexpected(name.error());
    auto index = detail::find_variant(in, *name, white_balance_names);
    if (!index) return std::unexpected(index.error());
    WhiteBalanceMode out{static_cast<WhiteBalanceMode::Kind>(*index), {}};
    if (*index == preset_variant) {
        if (auto r = assign(out.preset, detail::read_string(in)); !r) return std::unexpected(r.error());
    } else {
        auto value_kind = in.peek();
        if (!value_kind) return std::unexpected(value_kind.error());
        if (*value_kind != json::Kind::Null) return std::unexpected(in.invalid_type("unit"));
        if (auto r = in.read_null(); !r) return std::unexpected(r.error());
    }
    if (auto r = in.end_variant_object(); !r) return std::unexpected(r.error());
    return out;
}

// The index is cast as it is, so names must list E's enumerators in order from 0.
template <class E, class In>
Result<E> read_enum(In& in, std::span<const std::string_view> names) {
    auto index = detail::read_unit_enum(in, names);
    if (!index) return std::unexpected(index.error());
    return static_cast<E>(*index);
}

// An absent value is still written, as null, so the key just put out is not left without a value.
template <class Out, class T>
void write_optional(Out& out, const std::optional<T>& value) {
    if (value) {
        write_json(out, *value);
    } else {
        out.value_null();
    }
}

}  // namespace

// Only a mask can make this fail. The error returns at once with the masks array and the object
// still open, so what the sink holds is then incomplete.
template <class Out>
json::Result<void> write_json(Out& out, const Edit& e) {
    out.begin_object();
    out.key("preset");
    if (e.preset) {
        out.value_string(*e.preset);
    } else {
        out.value_null();
    }
    out.key("preset_copy");
    write_optional(out, e.preset_copy);
    out.key("develop");
    write_json(out, e.develop);
    out.key("color_shift");
    out.value_bool(e.color_shift);
    out.key("white_balance");
    // Three shapes, all of which read_edit takes back: null for no choice, an object for a preset
    // with its name, and a plain string for the other modes.
    if (!e.white_balance) {
        out.value_null();
    } else if (e.white_balance->kind == WhiteBalanceMode::Kind::Preset) {
        out.begin_object();
        out.key("preset");
        out.value_string(e.white_balance->preset);
        out.end_object();
    } else {
        out.value_string(white_balance_names[static_cast<std::size_t>(e.white_balance->kind)]);
    }
    out.key("bloom");
    write_json(out, e.bloom);
    out.key("lens");
    write_json(out, e.lens);
    out.key("noise");
    write_optional(out, e.noise);
    out.key("sharpening");
    write_optional(out, e.sharpening);
    out.key("crop");
    write_json(out, e.crop);
    out.key("masks");
    out.begin_array();
    for (const Mask& mask : e.masks) {
        if (auto r = write_json(out, mask); !r) return r;
    }
    out.end_array();
    out.key("spots");
    out.begin_array();
    for (const HealSpot& spot : e.spots) write_json(out, spot);
    out.end_array();
    out.key("rating");
    out.value_u64(e.rating);
    out.key("flag");
    out.value_string(flag_names[static_cast<std::size_t>(e.flag)]);
    out.key("raw_engine");
    if (e.raw_engine) {
        out.value_string(raw_engine_names[static_cast<std::size_t>(*e.raw_engine)]);
    } else {
        out.value_null();
    }
    out.end_object();
    return {};
}

// Begins with the default edit, so a key that does not occur leaves its field at the default.
// fills, stop and text are passed on to the masks alone; an error in one field drops the whole
// edit.
template <class In>
Result<Edit> read_edit(In& in, FillReading fills, const std::atomic<bool>* stop, std::shared_ptr<const std::string> text) {
    Edit out;
    static constexpr detail::RecordInfo info{"struct Edit", edit_names};
    auto r = detail::read_record(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.preset, detail::read_optional(in, [](In& r) { return detail::read_string(r); }));
        case 1: return assign(out.preset_copy, detail::read_optional(in, [](In& r) { return read_preset_copy(r); }));
        case 2: return assign(out.develop, read_develop_parameters(in));
        case 3: return assign(out.color_shift, detail::read_bool(in));
        case 4: return assign(out.white_balance, detail::read_optional(in, [](In& r) { return read_white_balance(r); }));
        case 5: return assign(out.bloom, read_bloom(in));
        case 6: return assign(out.lens, read_lens(in));
        case 7: return assign(out.noise, detail::read_optional(in, [](In& r) { return read_noise(r); }));
        case 8: return assign(out.sharpening, detail::read_optional(in, [](In& r) { return read_sharpening(r); }));
        case 9: return assign(out.crop, read_crop(in));
        case 10: return assign(out.masks, read_masks(in, fills, stop, text));
        case 11: return assign(out.spots, detail::read_list(in, [](In& r) { return read_heal_spot(r); }));
        case 12: return assign(out.rating, detail::read_u8(in));
        case 13: return assign(out.flag, read_enum<PhotoFlag>(in, flag_names));
        // Index 14, raw_engine. A name added to edit_names without its own case would land here
        // too.
        default:
            return assign(out.raw_engine, detail::read_optional(in, [](In& r) { return read_enum<RawEngine>(r, raw_engine_names); }));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

template Result<Edit> read_edit(json::TextReader&, FillReading, const std::atomic<bool>*, std::shared_ptr<const std::string>);

namespace {

// What no reader takes back (a NaN or an infinity written as null, text that is not UTF-8)
// is refused rather than stored as an edit, and a history, that can never be read again.
template <class Out>
json::Result<void> refuse_unreadable(const Out& out) {
    if (const auto& path = out.first_unreadable())
        return std::unexpected(json::Error(json::ErrorKind::Unwritable,
                                           fmt::format("the edit holds {} at `{}`", out.unreadable_reason(), *path)));
    return {};
}

}  // namespace

json::Result<std::string> Edit::to_pretty_json() const {
    json::Writer out(json::Style::Pretty);
    // The check has to follow the write: a NaN is written as null without an error, and only the
    // sink's note of it tells that the text would not read back.
    if (auto r = write_json(out, *this); !r) return std::unexpected(r.error());
    if (auto r = refuse_unreadable(out); !r) return std::unexpected(r.error());
    return out.take();
}

json::Result<json::Value> edit_to_value(const Edit& edit) {
    json::ValueWriter out;
    if (auto r = write_json(out, edit); !r) return std::unexpected(r.error());
    if (auto r = refuse_unreadable(out); !r) return std::unexpected(r.error());
    return out.take();
}

json::Result<Edit> edit_from_value(json::Value value) {
    json::ValueReader in(std::move(value));
    return read_edit(in);
}

std::string Edit::to_compact_json() const {
    json::Writer out(json::Style::Compact);
    (void)write_json(out, *this);
    return out.take();
}

void Edit::to_compact_json(const std::function<void(std::string_view)>& take) const {
    json::Writer out(json::Style::Compact, take);
    (void)write_json(out, *this);
    out.finish();
}

std::optional<std::string> Edit::unreadable_field() const {
    // Every number and text as the writer would meet it, without writing (or encoding) any.
    json::Checker out;
    (void)write_json(out, *this);
    return out.first_unreadable();
}

namespace {

// text must stay valid through the read. held, when given, owns the same characters, so a stroke
// can keep its packed points after this returns.
json::Result<Edit> read_from_text(std::string_view text, FillReading fills, const std::atomic<bool>* stop = nullptr,
                                  std::shared_ptr<const std::string> held = nullptr) {
    json::TextReader in(text);
    auto edit = read_edit(in, fills, stop, std::move(held));
    if (!edit) return edit;
    // An edit that was read whole is still dropped when finish reports an error.
    if (auto r = in.finish(); !r) return std::unexpected(r.error());
    return edit;
}

}  // namespace

json::Result<Edit> Edit::from_json(std::string_view text) { return read_from_text(text, FillReading::whole); }

json::Result<Edit> Edit::outline_from_json(std::string_view text) { return read_from_text(text, FillReading::header_only); }

json::Result<Edit> Edit::packed_from_json(std::string_view text) { return read_from_text(text, FillReading::packed); }

json::Result<Edit> Edit::packed_from_json(std::string_view text, const std::atomic<bool>& stop) {
    return read_from_text(text, FillReading::packed, &stop);
}

json::Result<Edit> Edit::from_json(std::shared_ptr<const std::string> text) {
    // A null pointer is read as empty text instead of being dereferenced.
    if (!text) return from_json(std::string_view());
    // Taken before the call, since the order in which arguments are evaluated is unspecified and
    // the move could empty text first. Moving the pointer leaves the characters where they are, so
    // the view stays valid.
    const std::string_view view(*text);
    return read_from_text(view, FillReading::whole, nullptr, std::move(text));
}

json::Result<Edit> Edit::packed_from_json(std::shared_ptr<const std::string> text, const std::atomic<bool>& stop) {
    if (!text) return packed_from_json(std::string_view(), stop);
    const std::string_view view(*text);
    return read_from_text(view, FillReading::packed, &stop, std::move(text));
}

// The template bodies live in this source file, so a sink or reader used from another one needs
// its own line here; the TextReader line stands further up.
template json::Result<void> write_json(json::Writer&, const Edit&);
template json::Result<void> write_json(json::ValueWriter&, const Edit&);
template json::Result<void> write_json(json::Checker&, const Edit&);
template Result<Edit> read_edit(json::ValueReader&, FillReading, const std::atomic<bool>*, std::shared_ptr<const std::string>);

}  // namespace vantrel_core::edit
