#include "store/catalog/line_json.hpp"

namespace vantrel_store::catalog::line_json {
namespace {

using vantrel_core::json::Kind;
using vantrel_core::json::Number;

// None once the value, of another kind than `kind`, is skipped; true when it is of that kind
// and waits to be read.
Result<bool> is_next(TextReader& in, Kind kind) {
    auto next = in.peek();
    if (!next) return std::unexpected(next.error());
    if (*next == kind) return true;
    if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
    return false;
}

Result<std::optional<Number>> number_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::Number);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    auto number = in.read_number();
    if (!number) return std::unexpected(number.error());
    return *number;
}

}  // namespace

Result<std::optional<std::string>> string_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::String);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    auto text = in.read_string();
    if (!text) return std::unexpected(text.error());
    return std::move(*text);
}

Result<std::optional<std::int64_t>> int64_or_skip(TextReader& in) {
    auto number = number_or_skip(in);
    if (!number) return std::unexpected(number.error());
    if (!*number) return std::nullopt;
    return (*number)->to_i64();
}

Result<std::optional<std::uint64_t>> unsigned_or_skip(TextReader& in) {
    auto number = number_or_skip(in);
    if (!number) return std::unexpected(number.error());
    // "-0" reads as the integer zero, but is written with a sign.
    if (!*number || (*number)->text.starts_with('-')) return std::nullopt;
    return (*number)->to_u64();
}

Result<std::optional<bool>> bool_or_skip(TextReader& in) {
    auto is = is_next(in, Kind::Bool);
    if (!is) return std::unexpected(is.error());
    if (!*is) return std::nullopt;
    auto value = in.read_bool();
    if (!value) return std::unexpected(value.error());
    return *value;
}

}  // namespace vantrel_store::catalog::line_json
