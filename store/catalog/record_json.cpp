/*
 * Writes a Record as one compact JSON object and reads it back without needless copies of a large
 * edit. The whole and the piecewise writer start with the same head and differ only in how the
 * edit's text follows. Both readers go through one parser, which either decodes the edit into its
 * own string or only notes where it lies, so that record_from_json_in can decode it inside the
 * caller's buffer. A parse error, a wrong type or a missing field gives an error and no record.
 */
#include "store/catalog/record_json.hpp"

#include "store/catalog/line_json.hpp"
#include "records/json/plain_run.hpp"
#include "records/json/writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>

namespace vantrel_store::catalog {
namespace {

// The order is shared: an index is the value's position in the array form, its slot in `texts` and
// its flag in `seen`, and read_record_json moves the slots into Record by number. Slot 3 stays
// empty, since `updated_at` has an integer of its own.
constexpr std::array<std::string_view, 5> field_names = {"fingerprint", "file_name", "path", "updated_at", "edit"};
constexpr std::size_t updated_at_field = 3;
constexpr std::size_t edit_field = 4;

using vantrel_core::json::Kind;
using vantrel_core::json::TextReader;

base::Result<void> failed(const vantrel_core::json::Error& error) { return std::unexpected(base::Error(error)); }

std::string_view type_name(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Object: return "a map";
        case Kind::Array: return "a sequence";
    }
    return "a value";
}

// The next value read into its field: a text decoded once into its own string.
// With `edit_at`, the edit is checked and left where it lies in the text, its place given.
base::Result<void> take(TextReader& in, std::size_t field, std::array<std::string, 5>& texts, std::int64_t& updated_at,
                        std::optional<line_json::Place>* edit_at) {
    // Names the field by its index: a string where the time belongs gives "invalid type: a string
    // for `updated_at`".
    const auto mismatch = [&](std::string_view what) {
        return base::fail(fmt::format("invalid type: {} for `{}`", what, field_names[field]));
    };
    // The kind is looked at before the value is read, so a wrong type is reported with its field
    // and not as a reader's error.
    auto kind = in.peek();
    if (!kind) return failed(kind.error());
    if (field == updated_at_field) {
        if (*kind != Kind::Number) return mismatch(type_name(*kind));
        auto number = in.read_number();
        if (!number) return failed(number.error());
        // A fraction such as 1.5 is refused, and so is a whole number past std::int64_t, such as
        // 9223372036854775808; neither is rounded or clamped into a time.
        if (!number->is_integer()) return mismatch("a floating point number");
        const auto at = number->to_i64();
        if (!at) return mismatch("an integer out of range");
        updated_at = *at;
        return {};
    }
    if (*kind != Kind::String) return mismatch(type_name(*kind));
    // The edit's slot in `texts` stays empty on this path; record_from_json_in fills the record's
    // edit afterwards.
    if (edit_at != nullptr && field == edit_field) {
        auto place = line_json::place_or_skip(in);
        if (!place) return failed(place.error());
        *edit_at = *place;
        return {};
    }
    auto text = in.read_string();
    if (!text) return failed(text.error());
    texts[field] = std::move(*text);
    return {};
}

// The five values in key order.
base::Result<void> take_array(TextReader& in, std::array<std::string, 5>& texts, std::int64_t& updated_at,
                              std::optional<line_json::Place>* edit_at) {
    if (auto r = in.begin_array(); !r) return failed(r.error());
    std::size_t count = 0;
    // `count` is both the field's index and the length for the error. Seven values are reported as
    // length 7, and the last two never reach `take`, whose `texts` has five slots.
    for (;; ++count) {
        auto more = in.next_element();
        if (!more) return failed(more.error());
        if (!*more) break;
        if (count >= field_names.size()) {
            // Counted to its end, for the error.
            if (auto r = in.skip_value(); !r) return failed(r.error());
        } else if (auto r = take(in, count, texts, updated_at, edit_at); !r) {
            return r;
        }
    }
    if (count != field_names.size()) return base::fail(fmt::format("invalid length {}, expected 5 values", count));
    return {};
}

// Each of the five keys once, in any order; unknown keys are skipped.
base::Result<void> take_object(TextReader& in, std::array<std::string, 5>& texts, std::int64_t& updated_at,
                               std::optional<line_json::Place>* edit_at) {
    if (auto r = in.begin_object(); !r) return failed(r.error());
    std::array<bool, 5> seen{};
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return failed(more.error());
        if (!*more) break;
        const auto known = std::find(field_names.begin(), field_names.end(), key);
        if (known == field_names.end()) {
            if (auto r = in.skip_value(); !r) return failed(r.error());
            continue;
        }
        const auto field = static_cast<std::size_t>(known - field_names.begin());
        // Tested before the value is read, so a repeated key fails without overwriting the first
        // value.
        if (seen[field]) return base::fail(fmt::format("duplicate field `{}`", field_names[field]));
        if (auto r = take(in, field, texts, updated_at, edit_at); !r) return r;
        seen[field] = true;
    }
    // The first absent key in field order is the one named: with `path` and `edit` both absent,
    // the error names `path`.
    for (std::size_t i = 0; i < field_names.size(); ++i)
        if (!seen[i]) return base::fail(fmt::format("missing field `{}`", field_names[i]));
    return {};
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) { vantrel_core::json::append_string(out, text); }

// Counts the literal without building it: 2 for the quotes, 1 for a plain byte, 2 for a short
// escape and 6 for any other control byte. The letter a, a newline and the letter b give 2 + 1 + 2
// + 1 = 6. It has to agree with the writer's escaping, or the room reserved from it is off.
std::size_t json_string_size(std::string_view text) {
    std::size_t size = 2;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t run = vantrel_core::json::plain_run_end(text, at);
        size += run - at;
        if (run == text.size()) break;
        const auto c = static_cast<unsigned char>(text[run]);
        at = run + 1;
        if (c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r') size += 2;
        else if (c < 0x20) size += 6;
        else size += 1;
    }
    return size;
}

std::size_t record_json_size(const Record& record) {
    // The doubled braces format to one each, so this counts the keys, the punctuation and the
    // time's digits. The keys are spelled again in append_record_head: one changed there has to
    // change here too.
    return fmt::formatted_size(R"({{"fingerprint":,"file_name":,"path":,"updated_at":{},"edit":}})", record.updated_at) +
           json_string_size(record.fingerprint) + json_string_size(record.file_name) + json_string_size(record.path) +
           json_string_size(record.edit);
}

namespace {

// Every field before the edit's text, its key included.
void append_record_head(std::string& out, const Record& record) {
    out += "{\"fingerprint\":";
    append_json_string(out, record.fingerprint);
    out += ",\"file_name\":";
    append_json_string(out, record.file_name);
    out += ",\"path\":";
    append_json_string(out, record.path);
    fmt::format_to(std::back_inserter(out), ",\"updated_at\":{},\"edit\":", record.updated_at);
}

}  // namespace

void append_record_json(std::string& out, const Record& record) {
    append_record_head(out, record);
    append_json_string(out, record.edit);
    out.push_back('}');
}

// `take` has to use or copy its view before it returns, since the buffer behind it is cleared and
// filled again. An edit of 2.5 MiB makes four calls: the head with the first MiB, the second MiB,
// the last half, then the closing quote and brace. An empty edit makes one.
void record_json_pieces(const Record& record, const std::function<void(std::string_view)>& take) {
    constexpr std::size_t piece = std::size_t{1} << 20;
    std::string out;
    append_record_head(out, record);
    out += '"';
    // Escapes are of single bytes: the edit may be cut anywhere.
    const std::string_view edit = record.edit;
    for (std::size_t at = 0; at < edit.size(); at += piece) {
        vantrel_core::json::append_escaped(out, edit.substr(at, piece));
        take(out);
        out.clear();
    }
    out += "\"}";
    take(out);
}

std::string record_to_json(const Record& record) {
    std::string out;
    out.reserve(record_json_size(record));
    append_record_json(out, record);
    return out;
}

namespace {

base::Result<Record> read_record_json(std::string_view text, std::optional<line_json::Place>* edit_at) {
    // Read in place: an edit of 100 MiB costs its line and its own text, nothing more.
    auto in = line_json::reader(text);
    auto kind = in.peek();
    if (!kind) return std::unexpected(base::Error(kind.error()));
    if (*kind != Kind::Object && *kind != Kind::Array) return base::fail("not an object or an array");
    std::array<std::string, 5> texts;
    std::int64_t updated_at = 0;
    auto taken = *kind == Kind::Array ? take_array(in, texts, updated_at, edit_at)
                                      : take_object(in, texts, updated_at, edit_at);
    if (!taken) return std::unexpected(std::move(taken.error()));
    if (auto r = in.finish(); !r) return std::unexpected(base::Error(r.error()));
    return Record{std::move(texts[0]), std::move(texts[1]), std::move(texts[2]), updated_at, std::move(texts[4])};
}

}  // namespace

base::Result<Record> record_from_json(std::string_view text) { return read_record_json(text, nullptr); }

base::Result<Record> record_from_json_in(std::string& text, std::size_t offset) {
    std::optional<line_json::Place> edit_at;
    // Success means that the edit was reached in either form, so `edit_at` is set when it is
    // dereferenced below.
    auto record = read_record_json(std::string_view(text).substr(offset), &edit_at);
    if (!record) return record;
    line_json::decode_in_place(text, offset, *edit_at);
    // The other fields were decoded into strings of their own, so the buffer can be given away
    // whole.
    record->edit = std::move(text);
    return record;
}

}  // namespace vantrel_store::catalog
