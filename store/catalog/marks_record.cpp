/*
 * Turns a change of marks on many photos into one line of JSON and back, and works out what such a
 * change makes of one photo's row. Writer and parser share the opening text and the flag names,
 * and the parser refuses the whole change when one photo in it is off. marked_record only builds
 * the new row: writing it is left to the caller, who must pass the row as it stands at that
 * moment.
 */
#include "store/catalog/marks_record.hpp"

#include "records/edit/edit.hpp"
#include "records/edit/marks_text.hpp"
#include "store/catalog/line_json.hpp"
#include "store/catalog/record_json.hpp"

#include <fmt/format.h>

#include <array>
#include <iterator>

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;
using vantrel_core::json::Kind;
using vantrel_core::json::TextReader;

// Compared byte for byte when a line's kind is told, so even a space added here would keep lines
// already written from being recognised.
constexpr std::string_view head = "{\"marks\":[";
// A name's position is its PhotoFlag value, cast both ways. Another order would change the meaning
// of the numbers, and another name would make lines that hold the old one unreadable.
constexpr std::array<std::string_view, 3> flag_names = {"none", "pick", "reject"};

std::string_view flag_name(PhotoFlag flag) { return flag_names[static_cast<std::size_t>(flag)]; }

// One photo's six values; false where anything isn't as written.
bool take_photo(TextReader& in, MarkedPhoto& photo) {
    if (!in.begin_array()) return false;
    // The targets of values 0 to 2, in the order marks_change_json writes them.
    std::array<std::string*, 3> texts = {&photo.fingerprint, &photo.file_name, &photo.path};
    for (std::size_t value = 0; value < 6; ++value) {
        auto more = in.next_element();
        if (!more || !*more) return false;
        auto kind = in.peek();
        if (!kind) return false;
        if (value < 3) {
            if (*kind != Kind::String) return false;
            auto text = in.read_string();
            if (!text) return false;
            *texts[value] = std::move(*text);
        } else if (*kind == Kind::Null && value > 3) {
            // Only the rating and the flag may be null, which leaves that mark unset. A null
            // stamp, value 3, falls through to the number branch and fails there.
            if (!in.read_null()) return false;
        } else if (value < 5) {
            if (*kind != Kind::Number) return false;
            auto number = in.read_number();
            if (!number || !number->is_integer()) return false;
            const auto n = number->to_i64();
            if (!n) return false;
            if (value == 3) photo.updated_at = *n;
            else if (*n < 0 || *n > 5) return false;
            else photo.marks.rating = static_cast<std::uint8_t>(*n);
        } else {
            if (*kind != Kind::String) return false;
            auto text = in.read_string();
            if (!text) return false;
            const auto known = std::find(flag_names.begin(), flag_names.end(), *text);
            if (known == flag_names.end()) return false;
            photo.marks.flag = static_cast<PhotoFlag>(known - flag_names.begin());
        }
    }
    // The loop stops after six values without looking for the array's end, so that is checked
    // here.
    return in.end_exact_array(6).has_value();
}

}  // namespace

// Each photo needs at least one mark and a rating no higher than 5: neither is checked here, and
// the parser would refuse the whole line, the other photos with it. An empty change gives an empty
// list, which reads back as an empty change.
std::string marks_change_json(const MarksChange& change) {
    std::string out(head);
    for (std::size_t i = 0; i < change.size(); ++i) {
        const auto& photo = change[i];
        out += i == 0 ? "[" : ",[";
        append_json_string(out, photo.fingerprint);
        out += ',';
        append_json_string(out, photo.file_name);
        out += ',';
        append_json_string(out, photo.path);
        fmt::format_to(std::back_inserter(out), ",{},", photo.updated_at);
        if (photo.marks.rating) fmt::format_to(std::back_inserter(out), "{}", *photo.marks.rating);
        else out += "null";
        out += ',';
        if (photo.marks.flag) fmt::format_to(std::back_inserter(out), "\"{}\"", flag_name(*photo.marks.flag));
        else out += "null";
        out += ']';
    }
    out += "]}";
    return out;
}

bool is_marks_change_json(std::string_view json) { return json.starts_with(head); }

std::optional<MarksChange> marks_change_from_json(std::string_view json) {
    if (!is_marks_change_json(json)) return std::nullopt;
    auto in = line_json::reader(json);
    if (!in.begin_object()) return std::nullopt;
    std::string key;
    auto more = in.next_key(key);
    if (!more || !*more || key != "marks" || !in.begin_array()) return std::nullopt;
    MarksChange change;
    for (;;) {
        auto element = in.next_element();
        if (!element) return std::nullopt;
        if (!*element) break;
        MarkedPhoto photo;
        // A photo that sets neither mark can't come from a proper change, so it counts as damage.
        if (!take_photo(in, photo) || photo.marks.empty()) return std::nullopt;
        change.push_back(std::move(photo));
    }
    more = in.next_key(key);
    if (!more || *more || !in.finish()) return std::nullopt;
    return change;
}

std::optional<Record> marked_record(const std::optional<Record>& row, const MarkedPhoto& photo) {
    // Only a strictly newer row wins: with a row stamped 1000, a change stamped 1000 still goes
    // on, and one stamped 999 doesn't.
    if (row && row->updated_at > photo.updated_at) return std::nullopt;
    if (row) {
        // Set in the text, every other byte kept: an edit of any size is taken in without being
        // read whole, and one this build can't read keeps what it holds.
        std::optional<std::uint8_t> rating;
        // Capped before the comparison, so that a 7 on a row already rated 5 counts as no change.
        if (photo.marks.rating) rating = std::min<std::uint8_t>(*photo.marks.rating, 5);
        const auto marks = vantrel_core::edit::read_text_marks(row->edit);
        // An unset mark counts as matching: a change to rating 3 alone gives none on a row rated
        // 3, whatever its flag. The row then keeps its old stamp, names and path as well.
        if (!marks || ((!rating || marks->rating == *rating) && (!photo.marks.flag || marks->flag == *photo.marks.flag)))
            return std::nullopt;
        auto text = vantrel_core::edit::set_text_marks(row->edit, rating, photo.marks.flag);
        if (!text) return std::nullopt;
        return Record{photo.fingerprint, photo.file_name, photo.path, photo.updated_at, std::move(*text)};
    }
    // Without a row the marks go onto a default edit. Marks that equal the defaults give none, so
    // no row is made just to hold them.
    Edit edit = Edit::defaults();
    if (photo.marks.already_in(edit)) return std::nullopt;
    photo.marks.apply(edit);
    auto text = edit.to_pretty_json();
    if (!text) return std::nullopt;
    return Record{photo.fingerprint, photo.file_name, photo.path, photo.updated_at, std::move(*text)};
}

}  // namespace vantrel_store::catalog
