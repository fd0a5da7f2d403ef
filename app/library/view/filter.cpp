/*
 * Tests a photo's facts against the filter and returns at the first test that fails. The search
 * must go through `prepare_search` first, since `passes` lower-cases only the file name.
 */
#include "app/library/view/filter.hpp"

#include "app/text/unicode_text.hpp"
#include "base/unicode.hpp"

namespace vantrel::library {

std::string prepare_search(std::string_view typed) {
    // Invalid bytes are replaced before trimming and lower-casing. " IMG_12 " becomes "img_12",
    // which is found in "IMG_1203.CR3".
    const std::string valid = base::is_valid_utf8(typed) ? std::string(typed) : base::lossy_utf8(typed);
    return text::to_lower(base::trim_white_space(valid));
}

bool passes(const ViewFilter& filter, std::string_view prepared_search, const PhotoFacts& photo) {
    switch (filter.kind.kind) {
    case KindFilter::Kind::All: break;
    case KindFilter::Kind::Raw:
        if (!photo.is_raw) return false;
        break;
    case KindFilter::Kind::NotRaw:
        if (photo.is_raw) return false;
        break;
    case KindFilter::Kind::Type:
        if (photo.type_label != filter.kind.type) return false;
        break;
    }
    switch (filter.flags.kind) {
    case FlagFilter::Kind::All: break;
    case FlagFilter::Kind::Picked:
        if (photo.flag != PhotoFlag::Pick) return false;
        break;
    case FlagFilter::Kind::NotRejected:
        if (photo.flag == PhotoFlag::Reject) return false;
        break;
    case FlagFilter::Kind::Rejected:
        if (photo.flag != PhotoFlag::Reject) return false;
        break;
    // With a count of 3, a rating of 2 fails and 3 passes. The flag isn't looked at, so a rejected
    // photo can pass.
    case FlagFilter::Kind::AtLeast:
        if (photo.rating < filter.flags.count) return false;
        break;
    }
    if (prepared_search.empty()) return true;
    return text::to_lower(photo.file_name).find(prepared_search) != std::string::npos;
}

}  // namespace vantrel::library
