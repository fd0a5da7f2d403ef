#pragma once
// The library view's filter: which photos of the open folder pass the kind, flag and search
// tests.
#include "records/edit/edit.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::library {

using PhotoFlag = vantrel_core::edit::PhotoFlag;

struct KindFilter {
    enum class Kind : std::uint8_t { All, Raw, NotRaw, Type };
    Kind kind = Kind::All;
    std::string type;  // the file-type label, for Type
    bool operator==(const KindFilter&) const = default;
};

struct FlagFilter {
    enum class Kind : std::uint8_t { All, Picked, NotRejected, Rejected, AtLeast };
    Kind kind = Kind::All;
    std::uint8_t count = 0;  // the least rating, for AtLeast
    bool operator==(const FlagFilter&) const = default;
};

struct ViewFilter {
    KindFilter kind;
    FlagFilter flags;
    std::string search;  // as typed
    bool operator==(const ViewFilter&) const = default;
};

// The fields of a library photo that the filter reads.
struct PhotoFacts {
    std::string_view file_name;
    bool is_raw = false;
    std::string_view type_label;
    PhotoFlag flag = PhotoFlag::None;
    std::uint8_t rating = 0;
};

// The search text as the filter uses it: trimmed of white space, lower-cased.
std::string prepare_search(std::string_view typed);

// Kind, then flags, then the search; `prepared_search` comes from prepare_search.
bool passes(const ViewFilter& filter, std::string_view prepared_search, const PhotoFacts& photo);

}  // namespace vantrel::library

namespace vantrel::library::view {

// Walks a range of the folder's photo list and yields the indices of the photos that pass.
// `Photo` has `file_name`, `is_raw`, `type_label`, `flag` and `rating`.
template <class Photo>
class NextMatch {
public:
    NextMatch(std::span<const Photo> photos, std::size_t begin, std::size_t end, const ViewFilter& filter,
              std::string_view prepared_search)
        : photos_(photos), position_(begin), end_(std::min(end, photos.size())), filter_(filter), search_(prepared_search) {}

    std::optional<std::size_t> next() {
        while (position_ < end_) {
            const std::size_t i = position_++;
            const Photo& p = photos_[i];
            if (passes(filter_, search_, PhotoFacts{p.file_name, p.is_raw, p.type_label, p.flag, p.rating})) return i;
        }
        return std::nullopt;
    }

private:
    std::span<const Photo> photos_;
    std::size_t position_;
    std::size_t end_;
    const ViewFilter& filter_;
    std::string_view search_;
};

}  // namespace vantrel::library::view
