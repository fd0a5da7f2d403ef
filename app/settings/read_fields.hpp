#pragma once
// Field readers shared by the settings record and the export options, on top of the edit
// records' reader helpers.
#include "app/settings/value_names.hpp"
#include "records/edit/read_helpers.hpp"
#include "records/json/text_reader.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel::settings::detail {

namespace json = vantrel_core::json;
using vantrel_core::edit::detail::RecordInfo;
using json::Kind;
using json::Result;
using json::TextReader;

template <class T>
Result<void> assign(T& target, Result<T> value) {
    if (!value) return std::unexpected(value.error());
    target = std::move(*value);
    return {};
}

// A record from an object only; `field(i)` reads the value of key i.
template <class F>
Result<void> read_object(TextReader& in, const RecordInfo& info, F&& field) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Object) return std::unexpected(in.invalid_type(info.expecting));
    return vantrel_core::edit::detail::read_record(in, info, std::forward<F>(field));
}

// An enumeration from its string, or from {"value": null}.
template <class E>
Result<E> read_enum(TextReader& in) {
    auto index = vantrel_core::edit::detail::read_unit_enum(in, value_names<E>());
    if (!index) return std::unexpected(index.error());
    return static_cast<E>(*index);
}

// Any JSON number, to the nearest 32-bit float (beyond its range an infinity).
inline Result<float> read_any_f32(TextReader& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::Number) return std::unexpected(in.invalid_type("f32"));
    auto number = in.read_number();
    if (!number) return std::unexpected(number.error());
    return number->to_f32();
}

inline Result<std::string> read_text(TextReader& in) { return vantrel_core::edit::detail::read_string(in); }
inline Result<bool> read_bool(TextReader& in) { return vantrel_core::edit::detail::read_bool(in); }
inline Result<std::uint32_t> read_u32(TextReader& in) { return vantrel_core::edit::detail::read_u32(in); }
inline Result<std::uint8_t> read_u8(TextReader& in) { return vantrel_core::edit::detail::read_u8(in); }

inline Result<std::filesystem::path> read_path(TextReader& in) {
    auto text = read_text(in);
    if (!text) return std::unexpected(text.error());
    return std::filesystem::path(std::move(*text));
}

template <class F>
auto read_optional(TextReader& in, F&& read) {
    return vantrel_core::edit::detail::read_optional(in, std::forward<F>(read));
}

template <class F>
auto read_list(TextReader& in, F&& read) {
    return vantrel_core::edit::detail::read_list(in, std::forward<F>(read));
}

}  // namespace vantrel::settings::detail
