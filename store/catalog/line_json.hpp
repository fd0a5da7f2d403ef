#pragma once
// The JSON of a line of our own files, read in place through the strict reader: each string
// decoded once, into a text of its own size, and what a line's reader doesn't know checked and
// skipped without being held, however deep it nests.
#include "records/json/text_reader.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_store::catalog::line_json {

using vantrel_core::json::TextReader;
template <class T>
using Result = vantrel_core::json::Result<T>;

// A line nests as deep as it likes: its readers take only the top level.
inline TextReader reader(std::string_view json) { return TextReader(json, std::numeric_limits<std::size_t>::max()); }

// The next value when it is of that kind; none, once it has been checked and skipped, when it is
// another.
Result<std::optional<std::string>> string_or_skip(TextReader& in);
Result<std::optional<std::int64_t>> int64_or_skip(TextReader& in);
Result<std::optional<bool>> bool_or_skip(TextReader& in);
// An integer written without a sign that fits 64 bits.
Result<std::optional<std::uint64_t>> unsigned_or_skip(TextReader& in);

// Where a string lies in the reader's text, its quotes included.
struct Place {
    std::size_t from = 0;
    std::size_t to = 0;
};
// The next value when it is a string: checked as `string_or_skip` checks it, but left where it
// is, undecoded; none once a value of another kind is skipped.
Result<std::optional<Place>> place_or_skip(TextReader& in);
// The string a reader checked at `at` in `text` (the reader's text, or one that holds it from
// `offset` on), decoded into the start of `text`, which then holds it alone: decoding only
// shrinks, so what is written never overtakes what is still to be read. A large string is thus
// taken out of its line in the line's own room.
void decode_in_place(std::string& text, std::size_t offset, Place at);

}  // namespace vantrel_store::catalog::line_json
