/*
 * Reads typed values, lists, enumerations and whole records from a JSON reader, handing every
 * failure back as the error of a Result. The scalar readers peek at the kind before they consume a
 * value, so a wrong kind is reported against what was expected; numbers are then checked for form
 * and range. The composite readers take a callable for their parts, so records, lists and optional
 * values can nest around the scalar readers. All share the reader's position: a successful read
 * must consume its whole value, because the next one continues from there.
 */
#pragma once
// Building blocks of the record readers. They are written against a reader `In` with the
// operations of json::TextReader, so the same record code serves every reader family.
#include "records/json/error.hpp"
#include "records/json/kind.hpp"
#include "records/json/number.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/value.hpp"
#include "records/json/value_reader.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::edit::detail {

using json::Kind;
using json::Result;

// Stores a read result and passes its error on in one expression, as read_f32_array does for its
// slots. On failure the target is left untouched.
template <class T>
Result<void> assign(T& target, Result<T> value) {
    if (!value) return std::unexpected(value.error());
    target = std::move(*value);
    return {};
}

// Any JSON number, rounded to the nearest 32-bit float. A number beyond the 32-bit range is
// refused: an infinity could be stored but never read back.
template <class In>
Result<float> read_f32(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Number) return std::unexpected(in.invalid_type("f32"));
    auto number = in.read_number();
    if (!number) return std::unexpected(number.error());
    const float value = number->to_f32();
    // The test follows the narrowing: 1e39 is finite as a double but lies past the largest float,
    // about 3.4e38.
    if (!std::isfinite(value)) return std::unexpected(in.invalid_value(*number, "a finite f32"));
    return value;
}

// An integer literal (no fraction, no exponent) within [0, max].
template <class In>
Result<std::uint64_t> read_unsigned(In& in, std::uint64_t max, std::string_view expected) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Number) return std::unexpected(in.invalid_type(expected));
    auto number = in.read_number();
    if (!number) return std::unexpected(number.error());
    // 3.0 and 3e0 stop here as a wrong type, while 300 for a u8 passes and is refused below as a
    // wrong value.
    if (!number->is_integer()) return std::unexpected(in.invalid_type_found(json::found_number(*number), expected));
    // The sign is tested before the magnitude, so a negative literal is refused whatever u holds.
    if (number->kind == json::Number::Kind::Negative || number->u > max)
        return std::unexpected(in.invalid_value(*number, expected));
    return number->u;
}

template <class In>
Result<std::uint8_t> read_u8(In& in) {
    auto v = read_unsigned(in, 255, "u8");
    if (!v) return std::unexpected(v.error());
    // The cast cannot truncate, since read_unsigned has already refused anything above 255.
    return static_cast<std::uint8_t>(*v);
}

template <class In>
Result<std::uint32_t> read_u32(In& in) {
    auto v = read_unsigned(in, 0xFFFF'FFFFu, "u32");
    if (!v) return std::unexpected(v.error());
    return static_cast<std::uint32_t>(*v);
}

template <class In>
Result<std::uint64_t> read_u64(In& in, std::string_view expected = "u64") {
    // With the largest 64-bit value as the maximum, the upper comparison cannot fail; only the
    // form and the sign are still checked.
    return read_unsigned(in, std::numeric_limits<std::uint64_t>::max(), expected);
}

template <class In>
Result<std::int64_t> read_i64(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Number) return std::unexpected(in.invalid_type("i64"));
    auto number = in.read_number();
    if (!number) return std::unexpected(number.error());
    if (!number->is_integer()) return std::unexpected(in.invalid_type_found(json::found_number(*number), "i64"));
    auto value = number->to_i64();
    // An integer outside the signed range ends here, such as 9223372036854775808, one past the
    // maximum.
    if (!value) return std::unexpected(in.invalid_value(*number, "i64"));
    return *value;
}

template <class In>
Result<bool> read_bool(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Bool) return std::unexpected(in.invalid_type("a boolean"));
    return in.read_bool();
}

template <class In>
Result<std::string> read_string(In& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::String) return std::unexpected(in.invalid_type("a string"));
    return in.read_string();
}

// Null means absent; anything else is read by `read`.
template <class In, class F>
auto read_optional(In& in, F&& read) -> Result<std::optional<typename decltype(read(in))::value_type>> {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == Kind::Null) {
        // The null has to be consumed too, or the reader would still stand on it when the caller
        // asks for the next key or element.
        if (auto r = in.read_null(); !r) return std::unexpected(r.error());
        return std::nullopt;
    }
    auto value = read(in);
    if (!value) return std::unexpected(value.error());
    return std::optional(std::move(*value));
}

// Exactly N numbers.
template <std::size_t N, class In>
Result<std::array<float, N>> read_f32_array(In& in, std::string_view expected) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Array) return std::unexpected(in.invalid_type(expected));
    if (auto r = in.begin_array(); !r) return std::unexpected(r.error());
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        auto more = in.next_element();
        if (!more) return std::unexpected(more.error());
        // With N = 2, [1] fails here at i = 1, which is also the length reported. An array that is
        // too long is left to end_exact_array.
        if (!*more) return std::unexpected(in.invalid_length(i, expected));
        if (auto r = assign(out[i], read_f32(in)); !r) return std::unexpected(r.error());
    }
    if (auto r = in.end_exact_array(N); !r) return std::unexpected(r.error());
    return out;
}

// A list of any length.
template <class In, class F>
auto read_list(In& in, F&& read_element) -> Result<std::vector<typename decltype(read_element(in))::value_type>> {
    using T = typename decltype(read_element(in))::value_type;
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Array) return std::unexpected(in.invalid_type("a sequence"));
    if (auto r = in.begin_array(); !r) return std::unexpected(r.error());
    std::vector<T> out;
    for (;;) {
        auto more = in.next_element();
        if (!more) return std::unexpected(more.error());
        // next_element reports the end of the array itself, so no closing call follows. An empty
        // array gives an empty vector.
        if (!*more) return out;
        auto element = read_element(in);
        if (!element) return std::unexpected(element.error());
        out.push_back(std::move(*element));
    }
}

// How a record reads: its expecting text, its keys in declaration order, which keys are
// required (bit i for key i) and the element text of its array form when some are.
struct RecordInfo {
    std::string_view expecting;
    // A view, so the array of keys must outlive the read. Its order fixes both the bits of the
    // mask and the positions in the array form, and a record can have at most 64 keys.
    std::span<const std::string_view> names;
    // 0b101 requires keys 0 and 2; zero lets every key be left out.
    std::uint64_t required = 0;
    std::string_view element_text = {};
};

// Reads a record from an object (keys in any order, unknown keys skipped, a repeated key
// refused, missing keys left to the record's defaults) or from an array of its values in
// declaration order. `field(i)` reads the value of key i into the record.
template <class In, class F>
Result<void> read_record(In& in, const RecordInfo& info, F&& field) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == Kind::Object) {
        if (auto r = in.begin_object(); !r) return r;
        // Bit i is set once key i has been met, the same layout as info.required, so the two can
        // be compared bit by bit.
        std::uint64_t seen = 0;
        std::string key;
        for (;;) {
            auto more = in.next_key(key);
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            // The size of the list stands for no match, as no valid index reaches it.
            std::size_t index = info.names.size();
            for (std::size_t i = 0; i < info.names.size(); ++i) {
                if (info.names[i] == key) {
                    index = i;
                    break;
                }
            }
            if (index == info.names.size()) {
                // The value of an unknown key must still be consumed to bring the reader to the
                // next key.
                if (auto r = in.skip_value(); !r) return r;
                continue;
            }
            const std::uint64_t bit = std::uint64_t{1} << index;
            // Tested before field runs, so a second value never overwrites the first.
            if (seen & bit) return std::unexpected(in.duplicate_field(info.names[index]));
            seen |= bit;
            if (auto r = field(index); !r) return r;
        }
        for (std::size_t i = 0; i < info.names.size(); ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if ((info.required & bit) && !(seen & bit)) return std::unexpected(in.missing_field(info.names[i]));
        }
        return {};
    }
    if (*kind == Kind::Array) {
        if (auto r = in.begin_array(); !r) return r;
        std::size_t count = 0;
        // Separates an array that ended early, whose end next_element has already reported, from
        // one that filled every key and must still be checked for extra values.
        bool closed = false;
        for (; count < info.names.size(); ++count) {
            auto more = in.next_element();
            if (!more) return std::unexpected(more.error());
            if (!*more) {
                closed = true;
                break;
            }
            if (auto r = field(count); !r) return r;
        }
        if (!closed) {
            if (auto r = in.end_exact_array(count); !r) return r;
        }
        // A required bit at or above count belongs to a key the array did not reach. With required
        // = 0b101 and two values read, 0b101 >> 2 is 1 and the read fails; with 0b011 it is 0 and
        // the remaining keys keep their defaults. Testing count < 64 first avoids a shift by the
        // full width, which is undefined.
        if (count < 64 && (info.required >> count) != 0)
            return std::unexpected(in.invalid_length(count, info.element_text));
        return {};
    }
    return std::unexpected(in.invalid_type(info.expecting));
}

// Any value, parsed and held for later reading.
inline Result<json::Value> read_any(json::TextReader& in) { return json::read_value(in); }
// The overload is chosen by the reader's type, so a template over In can call read_any without
// knowing which reader it has.
inline Result<json::Value> read_any(json::ValueReader& in) { return in.read_any(); }

// Gives the position of the name in the list, matched exactly, case included. read_unit_enum
// returns that position, so the order of names must agree with how its caller maps it.
template <class In>
Result<std::size_t> find_variant(In& in, std::string_view name, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return std::unexpected(in.unknown_variant(name, names));
}

// An enumeration without data: the name as a string, or {"name": null}.
template <class In>
Result<std::size_t> read_unit_enum(In& in, std::span<const std::string_view> names) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == Kind::String) {
        auto name = in.read_string();
        if (!name) return std::unexpected(name.error());
        return find_variant(in, *name, names);
    }
    if (*kind != Kind::Object) return std::unexpected(in.not_a_variant());
    auto name = in.begin_variant_object();
    if (!name) return std::unexpected(name.error());
    // The name is resolved before the value is looked at, so an unknown name is the error reported
    // even if its value is not null.
    auto index = find_variant(in, *name, names);
    if (!index) return index;
    auto value_kind = in.peek();
    if (!value_kind) return std::unexpected(value_kind.error());
    if (*value_kind != Kind::Null) return std::unexpected(in.invalid_type("unit"));
    if (auto r = in.read_null(); !r) return std::unexpected(r.error());
    if (auto r = in.end_variant_object(); !r) return std::unexpected(r.error());
    return index;
}

}  // namespace vantrel_core::edit::detail
