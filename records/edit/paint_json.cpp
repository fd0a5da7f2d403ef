#include "records/edit/paint_json.hpp"

#include "records/json/checker.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/edit/read_helpers.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/value_reader.hpp"
#include "records/json/value_writer.hpp"

#include <algorithm>
#include <optional>

namespace vantrel_core::edit {
namespace {

using detail::assign;
using json::Result;

// A name's position is its tag, so "stroke" must stay at `stroke_tag`.
constexpr std::string_view op_names[] = {"stroke", "fill"};
// The positions are the indexes read_field switches on and the order of the array form. The long
// text must stay last in both lists, as read_object picks it out by that position.
constexpr std::string_view stroke_names[] = {"radius", "hardness", "flow", "erase", "points"};
constexpr std::string_view fill_names[] = {"size", "png"};
constexpr std::size_t stroke_tag = 0;

// Fields of one operation as they are read, before the fill's PNG is decoded.
struct Fields {
    // Read to the fills' headers, a stroke's points are checked and left out: a stand-in.
    bool outline = false;
    // The text read, when it is held: points read in place from it stay packed.
    const std::shared_ptr<const std::string>* text = nullptr;
    Stroke stroke;
    std::array<std::uint32_t, 2> size{};
    // The PNG's Base64, in the text read or in `held`.
    std::string_view png;
    // `png` may point into this string, so the Fields must stay where they are until finish has
    // decoded it.
    std::string held;
};

// A string in place where the reader can give one, else held.
template <class In>
Result<std::string_view> read_text(In& in, std::string& held) {
    // Chosen at compile time by whether the reader has read_string_view. Either way the view may
    // point into `held`, and is good only while that string is alive and unchanged.
    if constexpr (requires { in.read_string_view(held); }) {
        auto kind = in.peek();
        if (!kind) return std::unexpected(kind.error());
        if (*kind != json::Kind::String) return std::unexpected(in.invalid_type("a string"));
        return in.read_string_view(held);
    } else {
        auto text = detail::read_string(in);
        if (!text) return std::unexpected(text.error());
        held = std::move(*text);
        return std::string_view(held);
    }
}

// Whether `view` is a non-empty part of the held text (a string read without escapes).
bool in_held_text(const std::shared_ptr<const std::string>* held, std::string_view view) {
    if (!held || !*held || view.empty()) return false;
    // Compared as integers, because ordering pointers into unrelated strings has no portable
    // meaning.
    const auto begin = reinterpret_cast<std::uintptr_t>((*held)->data());
    const auto at = reinterpret_cast<std::uintptr_t>(view.data());
    // Written with subtractions that can't wrap. In a text of 100 bytes, a view at offset 90 with
    // 20 bytes fails, as 20 > 100 - 90.
    return at >= begin && at - begin <= (*held)->size() && view.size() <= (*held)->size() - (at - begin);
}

template <class In>
Result<std::array<std::uint32_t, 2>> read_size(In& in) {
    constexpr std::string_view text = "a tuple of size 2";
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != json::Kind::Array) return std::unexpected(in.invalid_type(text));
    if (auto r = in.begin_array(); !r) return std::unexpected(r.error());
    std::array<std::uint32_t, 2> out{};
    for (std::size_t i = 0; i < 2; ++i) {
        auto more = in.next_element();
        if (!more) return std::unexpected(more.error());
        // Tells how many elements were there: [640] fails with a length of 1.
        if (!*more) return std::unexpected(in.invalid_length(i, text));
        if (auto r = assign(out[i], detail::read_u32(in)); !r) return std::unexpected(r.error());
    }
    if (auto r = in.end_exact_array(2); !r) return std::unexpected(r.error());
    return out;
}

template <class In>
Result<void> read_field(In& in, std::size_t tag, std::size_t index, Fields& f) {
    if (tag == stroke_tag) {
        switch (index) {
        case 0: return assign(f.stroke.radius, detail::read_f32(in));
        case 1: return assign(f.stroke.hardness, detail::read_f32(in));
        case 2: return assign(f.stroke.flow, detail::read_f32(in));
        case 3: return assign(f.stroke.erase, detail::read_bool(in));
        default: {
            // Local to this case, so the text must be counted, decoded or found to lie in the held
            // text before the case ends.
            std::string held;
            auto text = read_text(in, held);
            if (!text) return std::unexpected(text.error());
            if (f.outline) {
                // The count alone finds faults in the text, and the stroke is left without points.
                if (auto count = Stroke::count_points(*text); !count) return std::unexpected(in.custom(std::move(count.error())));
                return {};
            }
            if (in_held_text(f.text, *text)) {
                // Strict Base64 of whole points is the one text `encode_points` writes for them.
                auto count = Stroke::count_points(*text);
                if (!count) return std::unexpected(in.custom(std::move(count.error())));
                // A stroke is either packed or plain, so no points may stay beside the text. The
                // packed form takes the shared text along with the view into it, which keeps the
                // characters alive.
                f.stroke.points.clear();
                f.stroke.packed = Stroke::Packed{*f.text, *text, *count};
                return {};
            }
            auto points = Stroke::decode_points(*text);
            if (!points) return std::unexpected(in.custom(std::move(points.error())));
            f.stroke.points = std::move(*points);
            return {};
        }
        }
    }
    if (index == 0) return assign(f.size, read_size(in));
    // Read into the Fields rather than a local string, because the PNG is decoded only in finish,
    // after all fields are in.
    auto text = read_text(in, f.held);
    if (!text) return std::unexpected(text.error());
    f.png = *text;
    return {};
}

template <class In>
Result<std::shared_ptr<const PaintOp>> finish(In& in, std::size_t tag, Fields& f, PendingFills& fills) {
    if (tag == stroke_tag) return std::make_shared<const PaintOp>(PaintOp{std::move(f.stroke)});
    auto bytes = masks::base64_decode(f.png);
    if (!bytes) return std::unexpected(in.custom(std::move(bytes.error())));
    // The view goes before the string it may point into. The swap gives the memory back, which
    // clear() would not, so the Base64 isn't held beside the PNG's bytes while other operations
    // are read.
    f.png = {};
    std::string().swap(f.held);
    // A stand-in until the fills are decoded.
    auto op = std::make_shared<PaintOp>(PaintOp{*Fill::make(1, 1, {0})});
    // The offset goes with the fill, so that a fault found later in its PNG can still be reported
    // at a place in the text.
    if (!fills.add(op, std::move(*bytes), f.size[0], f.size[1], in.offset()))
        return std::unexpected(in.custom(std::string(masks::fills_over_limit)));
    return op;
}

std::span<const std::string_view> field_names(std::size_t tag) {
    if (tag == stroke_tag) return stroke_names;
    return fill_names;
}

template <class In>
Result<std::size_t> read_tag(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != json::Kind::String) return std::unexpected(in.invalid_type("variant identifier"));
    auto name = in.read_string();
    if (!name) return std::unexpected(name.error());
    return detail::find_variant(in, *name, op_names);
}

bool is_field_of_any(std::string_view key) {
    for (auto n : stroke_names)
        if (n == key) return true;
    for (auto n : fill_names)
        if (n == key) return true;
    return false;
}

// The tag may stand anywhere among the keys, so the fields are held until the object ends
// and then read as if they were the whole object.
template <class In>
Result<std::shared_ptr<const PaintOp>> read_object(In& in, PendingFills& fills) {
    if (auto r = in.begin_object(); !r) return std::unexpected(r.error());
    std::optional<std::size_t> tag;
    struct Held {
        std::string key;
        json::Value value;
    };
    std::vector<Held> held;
    Fields fields;
    fields.outline = fills.reading() == FillReading::header_only;
    fields.text = &fills.text();
    // Bit i stands for the field at position i of the tag's names. It is shared by both lambdas
    // below, so a field held before the tag and met again after it is still found to be a
    // duplicate.
    unsigned seen = 0;
    // The long texts (points, PNG) are read in place once the tag is known (it comes first as
    // we write it), so they aren't held as values and then copied out; the rest are held, and
    // say their faults as a tree's reader does.
    auto read_now = [&](std::size_t index) -> Result<void> {
        if (seen & (1u << index)) return std::unexpected(in.duplicate_field(field_names(*tag)[index]));
        seen |= 1u << index;
        return read_field(in, *tag, index, fields);
    };
    // The held fields in their order; the fault of one of them comes before any after it.
    auto read_held = [&]() -> Result<void> {
        const auto names = field_names(*tag);
        for (Held& h : held) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                // A held field of the other record matches no name and is passed over. A value is
                // moved out at most once, as the names in a list differ.
                if (names[i] != h.key) continue;
                if (seen & (1u << i)) return std::unexpected(in.duplicate_field(names[i]));
                seen |= 1u << i;
                json::ValueReader sub(std::move(h.value));
                if (auto r = read_field(sub, *tag, i, fields); !r) return std::unexpected(in.relocate(r.error()));
            }
        }
        held.clear();
        return {};
    };
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        if (key == "op") {
            // Even a repeated tag of the same value is a fault.
            if (tag) return std::unexpected(in.duplicate_field("op"));
            auto t = read_tag(in);
            if (!t) return std::unexpected(t.error());
            tag = *t;
            continue;
        }
        // Keys of neither record are skipped now rather than held.
        if (!is_field_of_any(key)) {
            if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
            continue;
        }
        if (tag) {
            const auto names = field_names(*tag);
            const auto at = std::find(names.begin(), names.end(), key);
            if (at == names.end()) {
                // A field of the other record: ignored, as it is when held.
                if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
                continue;
            }
            const auto index = static_cast<std::size_t>(at - names.begin());
            // Only the last name is the long text: index 4 (`points`) for a stroke, 1 (`png`) for
            // a fill. Short fields fall through and are held even when the tag is known.
            if (index == names.size() - 1) {
                if (auto r = read_now(index); !r) {
                    // Held fields stand earlier in the text but haven't been read yet, so their
                    // faults must come out first. With a `radius` that isn't a number followed by
                    // bad `points`, the radius is the one reported.
                    if (auto earlier = read_held(); !earlier) return std::unexpected(earlier.error());
                    return std::unexpected(r.error());
                }
                continue;
            }
        }
        auto value = detail::read_any(in);
        if (!value) return std::unexpected(value.error());
        // Before the tag is known the long texts land here too, as nothing tells yet which record
        // they belong to.
        held.push_back(Held{key, std::move(*value)});
    }
    if (!tag) return std::unexpected(in.missing_field("op"));

    if (auto r = read_held(); !r) return std::unexpected(r.error());
    const auto names = field_names(*tag);
    // Runs after the held fields are read, since only then is `seen` complete. The first missing
    // name in list order is the one reported.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!(seen & (1u << i))) return std::unexpected(in.missing_field(names[i]));
    return finish(in, *tag, fields, fills);
}

template <class In>
Result<std::shared_ptr<const PaintOp>> read_array(In& in, PendingFills& fills) {
    if (auto r = in.begin_array(); !r) return std::unexpected(r.error());
    auto more = in.next_element();
    if (!more) return std::unexpected(more.error());
    // An empty array is reported as a missing tag, as an object without `op` is.
    if (!*more) return std::unexpected(in.missing_field("op"));
    auto tag = read_tag(in);
    if (!tag) return std::unexpected(tag.error());
    // Indexed by tag, in the order of `op_names`. The counts in the texts leave out the tag.
    static constexpr std::string_view short_texts[] = {"struct Stroke with 5 elements", "struct KeptFill with 2 elements"};
    const auto names = field_names(*tag);
    Fields fields;
    fields.outline = fills.reading() == FillReading::header_only;
    fields.text = &fills.text();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto next = in.next_element();
        if (!next) return std::unexpected(next.error());
        if (!*next) return std::unexpected(in.invalid_length(i, short_texts[*tag]));
        if (auto r = read_field(in, *tag, i, fields); !r) return std::unexpected(r.error());
    }
    // The tag counts as an element here: 6 for a stroke, 3 for a fill.
    if (auto r = in.end_exact_array(names.size() + 1); !r) return std::unexpected(r.error());
    return finish(in, *tag, fields, fills);
}

}  // namespace

// A packed fill whose PNG isn't in the kept form is decoded and encoded as a fill made here would be.
std::expected<std::span<const std::uint8_t>, std::string> written_fill_png(const Fill& fill, std::vector<std::uint8_t>& png) {
    // The result points either into the fill's own PNG or into `png`, so both must outlive it. The
    // buffer is emptied first because the encoder appends.
    png.clear();
    if (fill.is_packed() && masks::in_kept_form(fill.png())) return fill.png();
    if (!fill.is_packed()) {
        if (auto r = masks::encode_fill_png(png, fill.pixels(), fill.width(), fill.height()); !r)
            return std::unexpected(std::move(r.error()));
        return std::span<const std::uint8_t>(png);
    }
    auto whole = masks::decode_fill_png(fill.png(), fill.width(), fill.height());
    if (!whole) return std::unexpected(std::move(whole.error()));
    if (auto r = masks::encode_fill_png(png, whole->pixels(), fill.width(), fill.height()); !r)
        return std::unexpected(std::move(r.error()));
    return std::span<const std::uint8_t>(png);
}

template <class Out>
json::Result<void> write_paint_op(Out& out, const PaintOp& op) {
    // The tag is written first and the long text last, so that read_object knows the record by the
    // time it reaches the text and can read it in place.
    if (const auto* stroke = std::get_if<Stroke>(&op.value)) {
        out.begin_object();
        out.key("op");
        out.value_string("stroke");
        out.key("radius");
        out.value_f32(stroke->radius);
        out.key("hardness");
        out.value_f32(stroke->hardness);
        out.key("flow");
        out.value_f32(stroke->flow);
        out.key("erase");
        out.value_bool(stroke->erase);
        out.key("points");
        // Encoded as it is written (a packed stroke's text as it was read): the text of millions
        // of points is never held whole.
        out.value_string_pieces([&](const json::TextSink& take) { stroke->encoded_points(take); });
        out.end_object();
        return {};
    }
    const Fill& fill = std::get<Fill>(op.value);
    // Encoded before anything of the operation is written, so a failure leaves no half object.
    std::vector<std::uint8_t> png;
    std::span<const std::uint8_t> bytes;
    // Where writes_bytes is false for the output, no PNG is decoded or encoded. `bytes` stays
    // empty, and so does the text made from it.
    if constexpr (json::writes_bytes<Out>()) {
        auto written = written_fill_png(fill, png);
        if (!written) return std::unexpected(json::Error(json::ErrorKind::Unwritable, std::move(written.error())));
        bytes = *written;
    }
    out.begin_object();
    out.key("op");
    out.value_string("fill");
    out.key("size");
    out.begin_array();
    out.value_u64(fill.width());
    out.value_u64(fill.height());
    out.end_array();
    out.key("png");
    out.value_string_pieces([&](const json::TextSink& take) { masks::base64_encode_pieces(bytes, take); });
    out.end_object();
    return {};
}

template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in, PendingFills& fills) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == json::Kind::Object) return read_object(in, fills);
    if (*kind == json::Kind::Array) return read_array(in, fills);
    return std::unexpected(in.invalid_type("internally tagged enum PaintOp"));
}

template <class In>
json::Result<std::shared_ptr<const PaintOp>> read_paint_op(In& in) {
    // For an operation read on its own: the queue lives only for this call, so its fill is decoded
    // before the operation is returned.
    PendingFills fills;
    auto op = read_paint_op(in, fills);
    if (!op) return op;
    if (auto failed = fills.decode()) return std::unexpected(in.custom_at(failed->where, std::move(failed->message)));
    return op;
}

bool PendingFills::add(std::shared_ptr<PaintOp> op, std::vector<std::uint8_t> png, std::uint32_t width,
                       std::uint32_t height, std::size_t where) {
    // Each decoded pixel takes at least one byte of the limit.
    pixels_ += std::uint64_t{width} * height;
    // The first fill is let through whatever size it claims, so that decoding refuses it with its
    // own text. The sum counts from the second on: two fills of 12000 × 12000 make 288000000
    // pixels, over the limit of 268435456, and the second is refused.
    if (!fills_.empty() && pixels_ > masks::max_decoded_png_bytes) {
        // Nothing is decoded after this refusal, not even the fills before it.
        fills_.clear();
        return false;
    }
    fills_.push_back({std::move(op), std::move(png), width, height, where});
    return true;
}

std::optional<PendingFills::Failure> PendingFills::decode() {
    // One budget for the whole queue, so each fill finds what the fills before it have taken.
    masks::FillBudget budget;
    budget.stop = stop_;
    for (Waiting& f : fills_) {
        if (reading_ == FillReading::header_only) {
            auto checked = masks::check_fill_png_header(f.png, f.width, f.height, budget);
            std::vector<std::uint8_t>().swap(f.png);
            if (checked) continue;
            // Made before the queue is cleared: `f` is an element of it and is gone afterwards.
            // The same order matters in the two failures below.
            Failure failure{f.where, std::move(checked.error())};
            fills_.clear();
            return failure;
        }
        if (reading_ == FillReading::packed) {
            // The PNG is moved in and becomes the packed fill's own storage, so it isn't copied.
            auto packed = masks::pack_fill_png(std::move(f.png), f.width, f.height, budget);
            if (!packed) {
                Failure failure{f.where, std::move(packed.error())};
                fills_.clear();
                return failure;
            }
            f.op->value = std::move(*packed);
            continue;
        }
        auto fill = masks::decode_fill_png(f.png, f.width, f.height, budget);
        // Freed as soon as it is decoded, so the PNGs behind don't add to the pixels of the fills
        // ahead.
        std::vector<std::uint8_t>().swap(f.png);
        if (!fill) {
            Failure failure{f.where, std::move(fill.error())};
            fills_.clear();
            return failure;
        }
        // Everyone who already holds this operation sees the real fill from here on.
        f.op->value = std::move(*fill);
    }
    // Lets go of the operations, so the queue can't write to them again.
    fills_.clear();
    return std::nullopt;
}

// The templates are defined in this source file, so a reader or writer type used elsewhere needs
// its line here, or it won't link.
template json::Result<void> write_paint_op(json::Writer&, const PaintOp&);
template json::Result<void> write_paint_op(json::ValueWriter&, const PaintOp&);
template json::Result<void> write_paint_op(json::Checker&, const PaintOp&);
template json::Result<std::shared_ptr<const PaintOp>> read_paint_op(json::TextReader&, PendingFills&);
template json::Result<std::shared_ptr<const PaintOp>> read_paint_op(json::ValueReader&, PendingFills&);
template json::Result<std::shared_ptr<const PaintOp>> read_paint_op(json::TextReader&);
template json::Result<std::shared_ptr<const PaintOp>> read_paint_op(json::ValueReader&);

}  // namespace vantrel_core::edit
