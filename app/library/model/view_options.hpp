#pragma once
// The library view's options (filters, search, sort), the table of mark filters the UI picks by
// index, and the sort order of two photos.
#include "app/library/model/library_photo.hpp"
#include "app/library/view/filter.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::library {

using TypeFilter = KindFilter;
using MarkFilter = FlagFilter;

enum class SortKey : std::uint8_t { Name = 0, DateTaken = 1, DateModified = 2, FileSize = 3, Type = 4, Rating = 5 };
inline constexpr int sort_key_count = 6;
inline constexpr std::array<std::string_view, sort_key_count> sort_key_labels{
    "Name", "Date taken", "Date modified", "File size", "Type", "Rating"};

struct ViewOptions {
    std::string search;
    TypeFilter type_filter;
    SortKey sort_key = SortKey::Name;
    MarkFilter mark_filter;
    bool descending = false;
    bool operator==(const ViewOptions&) const = default;

    // The view depends on marks only through the mark filter or the rating sort.
    bool depends_on_marks() const { return mark_filter.kind != MarkFilter::Kind::All || sort_key == SortKey::Rating; }
};

struct MarkChoice {
    std::string_view label;
    MarkFilter filter;
};
inline constexpr int mark_choice_count = 9;
extern const std::array<MarkChoice, mark_choice_count> mark_choices;
// The filter's row in the table; 0 for anything the table doesn't hold.
int mark_filter_index(const MarkFilter& filter);

struct TypeChoice {
    std::string label;
    TypeFilter filter;
    bool operator==(const TypeChoice&) const = default;
};

// "All types ({})", "RAW ({})", "Not RAW ({})", then "{} ({})" per upper-case extension in
// byte order.
std::vector<TypeChoice> filter_choices(std::span<const LibraryPhoto> photos);

// A modification time as sort text: "YYYY:MM:DD HH:MM:SSZ" in UTC, times before 1970 as 1970.
std::string modified_text(const FileTime& time);

namespace view {

// True when photo `a` goes before photo `b` under the options.
bool compare(const ViewOptions& options, const LibraryPhoto& a, const LibraryPhoto& b);

// The first photo index in [begin, end) whose photo passes the view filter; `needle` is the
// search text as prepare_search makes it.
std::optional<std::size_t> next_match(std::span<const LibraryPhoto> photos, std::size_t begin, std::size_t end,
                                      const ViewOptions& options, std::string_view needle);

}  // namespace view
}  // namespace vantrel::library
