/*
 * Reads or replaces two values inside a JSON object's text without rebuilding the rest. One scan
 * notes the marks and the byte offsets of their values; reading returns the marks, and setting
 * splices new text into a copy at those offsets. Both go through the same scan, so they refuse the
 * same texts.
 */
#include "records/edit/marks_text.hpp"

#include "records/json/text_reader.hpp"

#include <array>
#include <utility>
#include <vector>

namespace vantrel_core::edit {
namespace {

// The order must match PhotoFlag's numeric values: an index is cast to a flag when reading, and a
// flag to an index when writing.
constexpr std::array<std::string_view, 3> flag_texts = {"none", "pick", "reject"};

// A half-open byte range of the scanned text: `end` is one past the value.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Where the object's members begin, where its rating and flag values lie, and what they hold.
struct Found {
    std::size_t members_at = 0;
    bool has_members = false;
    std::optional<Span> rating;
    std::optional<Span> flag;
    TextMarks marks;
};

std::optional<Found> scan(std::string_view text) {
    json::TextReader in(text);
    auto kind = in.peek();
    if (!kind || *kind != json::Kind::Object || !in.begin_object()) return std::nullopt;
    Found found;
    found.members_at = in.offset();
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::nullopt;
        if (!*more) break;
        found.has_members = true;
        auto value = in.peek();
        if (!value) return std::nullopt;
        const std::size_t begin = in.offset();
        const bool is_rating = key == "rating", is_flag = key == "flag";
        if (is_rating && *value == json::Kind::Number) {
            auto number = in.read_number();
            if (!number) return std::nullopt;
            // A number such as 300 leaves the rating at 0, yet its span is still recorded below,
            // so setting a rating replaces it.
            if (auto n = number->to_u64(); n && *n <= 255) found.marks.rating = static_cast<std::uint8_t>(*n);
        } else if (is_flag && *value == json::Kind::String) {
            auto name = in.read_string();
            if (!name) return std::nullopt;
            for (std::size_t i = 0; i < flag_texts.size(); ++i)
                if (*name == flag_texts[i]) found.marks.flag = static_cast<PhotoFlag>(i);
        } else if (!in.skip_value()) {
            return std::nullopt;
        }
        if (is_rating || is_flag) {
            auto& span = is_rating ? found.rating : found.flag;
            // A second occurrence fails the scan, since one span could not cover both values.
            if (span) return std::nullopt;
            span = Span{begin, in.offset()};
        }
    }
    if (!in.finish()) return std::nullopt;
    return found;
}

}  // namespace

std::optional<TextMarks> read_text_marks(std::string_view text) {
    auto found = scan(text);
    if (!found) return std::nullopt;
    return found->marks;
}

std::optional<std::string> set_text_marks(std::string_view text, std::optional<std::uint8_t> rating,
                                          std::optional<PhotoFlag> flag) {
    auto found = scan(text);
    if (!found) return std::nullopt;
    struct Change {
        Span span;
        std::string with;
    };
    std::vector<Change> changes;
    std::string added;
    const auto put = [&](const std::optional<Span>& at, std::string_view key, std::string value) {
        // Without a span the member is queued for insertion: rating 4 set on {"a":1} gives
        // {"rating": 4, "a":1}.
        if (at) changes.push_back({*at, std::move(value)});
        else added += (added.empty() ? "\"" : ", \"") + std::string(key) + "\": " + value;
    };
    if (rating) put(found->rating, "rating", std::to_string(*rating));
    if (flag) put(found->flag, "flag", "\"" + std::string(flag_texts[static_cast<std::size_t>(*flag)]) + "\"");
    // From the end, so that the offsets before each change stay true.
    std::string out(text);
    // There are at most two changes, so one swap puts the later span first.
    if (changes.size() == 2 && changes[0].span.begin < changes[1].span.begin) std::swap(changes[0], changes[1]);
    for (const auto& change : changes)
        out.replace(change.span.begin, change.span.end - change.span.begin, change.with);
    // The insertion point lies before both spans, so the replacements have not moved it. The
    // separator is left out for an empty object, where it would be a trailing comma.
    if (!added.empty()) out.insert(found->members_at, found->has_members ? added + ", " : added);
    return out;
}

}  // namespace vantrel_core::edit
