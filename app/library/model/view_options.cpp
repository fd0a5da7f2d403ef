/*
 * Turns the view's options into menu entries, a sort order and a search for the next matching
 * photo. The order is built in layers: date_text and by_optional supply by_key with values, and
 * compare falls back on natural_cmp when the key ties. filter_choices counts photos per type for
 * its labels, while next_match tests photos one by one against a filter made from the options.
 * Nothing here keeps state between calls.
 */
#include "app/library/model/view_options.hpp"

#include "app/library/read/natural_cmp.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <map>

namespace vantrel::library {

// The row order is tied to mark_filter_index, which returns these positions as literals: moving or
// inserting a row means changing that switch too.
const std::array<MarkChoice, mark_choice_count> mark_choices{{
    {"All photos", {MarkFilter::Kind::All, 0}},
    {"Picked", {MarkFilter::Kind::Picked, 0}},
    {"Not rejected", {MarkFilter::Kind::NotRejected, 0}},
    {"Rejected", {MarkFilter::Kind::Rejected, 0}},
    {"★ and up", {MarkFilter::Kind::AtLeast, 1}},
    {"★★ and up", {MarkFilter::Kind::AtLeast, 2}},
    {"★★★ and up", {MarkFilter::Kind::AtLeast, 3}},
    {"★★★★ and up", {MarkFilter::Kind::AtLeast, 4}},
    {"★★★★★", {MarkFilter::Kind::AtLeast, 5}},
}};

int mark_filter_index(const MarkFilter& filter) {
    switch (filter.kind) {
    case MarkFilter::Kind::All: return 0;
    case MarkFilter::Kind::Picked: return 1;
    case MarkFilter::Kind::NotRejected: return 2;
    case MarkFilter::Kind::Rejected: return 3;
    // The star rows start at 4, so `AtLeast` with a count of 3 gives row 3 + 3 = 6. A count
    // outside 1 to 5 has no row and falls back to 0.
    case MarkFilter::Kind::AtLeast: return filter.count >= 1 && filter.count <= 5 ? 3 + filter.count : 0;
    }
    return 0;
}

std::vector<TypeChoice> filter_choices(std::span<const LibraryPhoto> photos) {
    std::size_t raw = 0;
    std::map<std::string, std::size_t> by_extension;  // byte order
    for (const auto& p : photos) {
        if (p.is_raw) ++raw;
        // RAW photos are counted here as well, so such a photo adds to both the RAW entry and its
        // extension's entry.
        ++by_extension[p.extension];
    }
    std::vector<TypeChoice> out;
    out.push_back({fmt::format("All types ({})", photos.size()), {TypeFilter::Kind::All, {}}});
    out.push_back({fmt::format("RAW ({})", raw), {TypeFilter::Kind::Raw, {}}});
    out.push_back({fmt::format("Not RAW ({})", photos.size() - raw), {TypeFilter::Kind::NotRaw, {}}});
    for (const auto& [extension, count] : by_extension)
        out.push_back({fmt::format("{} ({})", extension, count), {TypeFilter::Kind::Type, extension}});
    return out;
}

std::string modified_text(const FileTime& time) {
    const std::time_t seconds = time.seconds < 0 ? 0 : static_cast<std::time_t>(time.seconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}:{:02}:{:02} {:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

namespace view {
namespace {

// A photo without a taken date is ordered by its modification time as text, so the two kinds of
// date are compared with each other as strings.
std::optional<std::string> date_text(const LibraryPhoto& p) {
    if (p.taken) return p.taken;
    if (p.modified) return modified_text(*p.modified);
    return std::nullopt;
}

// Photos without a value go after every value.
template <class T>
std::weak_ordering by_optional(const std::optional<T>& a, const std::optional<T>& b) {
    if (a && b) return *a <=> *b;
    if (a) return std::weak_ordering::less;
    if (b) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

std::weak_ordering by_key(SortKey key, const LibraryPhoto& a, const LibraryPhoto& b) {
    switch (key) {
    // Each pair ties here, which leaves the decision to the name comparison in compare.
    case SortKey::Name: return std::weak_ordering::equivalent;
    case SortKey::DateTaken: return by_optional(date_text(a), date_text(b));
    case SortKey::DateModified: return by_optional(a.modified, b.modified);
    case SortKey::FileSize: return a.size <=> b.size;
    case SortKey::Type: return a.extension <=> b.extension;
    case SortKey::Rating:
        if (a.rating != b.rating) return b.rating <=> a.rating;  // more stars first
        return (a.flag == 2) <=> (b.flag == 2);                 // rejected after the others
    }
    return std::weak_ordering::equivalent;
}

}  // namespace

bool compare(const ViewOptions& options, const LibraryPhoto& a, const LibraryPhoto& b) {
    auto order = by_key(options.sort_key, a, b);
    if (order == 0) order = natural_cmp(a.name, b.name);
    // Descending turns the test round, so equal photos still give false both ways, as a sort's
    // strict ordering needs. It also reverses the name tie-break and puts photos without a value
    // first.
    return options.descending ? order > 0 : order < 0;
}

std::optional<std::size_t> next_match(std::span<const LibraryPhoto> photos, std::size_t begin, std::size_t end,
                                      const ViewOptions& options, std::string_view needle) {
    const ViewFilter filter{options.type_filter, options.mark_filter, {}};
    // An `end` past the list is cut to the photo count. The index returned counts from the start
    // of `photos`, not from `begin`.
    for (std::size_t i = begin; i < std::min(end, photos.size()); ++i) {
        const LibraryPhoto& p = photos[i];
        if (passes(filter, needle, PhotoFacts{p.name, p.is_raw, p.extension, static_cast<PhotoFlag>(p.flag), p.rating}))
            return i;
    }
    return std::nullopt;
}

}  // namespace view
}  // namespace vantrel::library
