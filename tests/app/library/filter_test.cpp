/*
 * Checks which photos of a fixed list a ViewFilter lets through, and in what order. The search
 * text is trimmed and lowercased once by prepare_search; NextMatch then walks the list and gives
 * one matching index per call until it returns nothing. Kind, flag and search must all agree for a
 * photo to pass.
 */
#include "app/library/view/filter.hpp"

#include <gtest/gtest.h>

namespace filter_test {

using namespace vantrel::library;

// NextMatch is a template over the photo type, so this small record can stand in for the library's
// own.
struct Photo {
    std::string file_name;
    bool is_raw = false;
    std::string type_label;
    PhotoFlag flag = PhotoFlag::None;
    std::uint8_t rating = 0;
};

// The tables name photos by their position here, so a new entry belongs at the end. Entries 0 and
// 3 differ in the case of their type label, which the type filter tells apart.
const std::vector<Photo> photos = {
    {"img_0001.jpg", false, "JPEG", PhotoFlag::None, 0},
    {"DSCF_img.raf", true, "RAF", PhotoFlag::Pick, 5},
    {"beach.png", false, "PNG", PhotoFlag::Reject, 3},
    {"Ärger.jpg", false, "jpeg", PhotoFlag::Pick, 4},
    {"STRASSE.NEF", true, "NEF", PhotoFlag::None, 5},
};

std::vector<std::size_t> matches(const ViewFilter& filter) {
    const std::string search = prepare_search(filter.search);
    view::NextMatch<Photo> it(photos, 0, photos.size(), filter, search);
    std::vector<std::size_t> out;
    while (auto i = it.next()) out.push_back(*i);
    return out;
}

ViewFilter filter(KindFilter kind, FlagFilter flags = {}, std::string search = {}) {
    return ViewFilter{std::move(kind), flags, std::move(search)};
}

struct FilterCase {
    std::string_view name;
    ViewFilter filter;
    std::vector<std::size_t> expected;
};

class ViewFilterTable : public testing::TestWithParam<FilterCase> {};

TEST_P(ViewFilterTable, Case) { EXPECT_EQ(matches(GetParam().filter), GetParam().expected); }

using K = KindFilter::Kind;
using F = FlagFilter::Kind;
// A minimum of zero stars passes even the rejected photo, and a search of blanks, no-break space
// included, filters nothing. The last row is empty because both five-star photos, 1 and 4, are
// RAW.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewFilterTable,
    testing::Values(
        FilterCase{"all", filter({}), {0, 1, 2, 3, 4}},
        FilterCase{"raw", filter({K::Raw}), {1, 4}},
        FilterCase{"not_raw", filter({K::NotRaw}), {0, 2, 3}},
        FilterCase{"type_exact_case", filter({K::Type, "JPEG"}), {0}},
        FilterCase{"type_lower", filter({K::Type, "jpeg"}), {3}},
        FilterCase{"picked", filter({}, {F::Picked}), {1, 3}},
        FilterCase{"not_rejected", filter({}, {F::NotRejected}), {0, 1, 3, 4}},
        FilterCase{"rejected", filter({}, {F::Rejected}), {2}},
        FilterCase{"five_stars", filter({}, {F::AtLeast, 5}), {1, 4}},
        FilterCase{"at_least_zero", filter({}, {F::AtLeast, 0}), {0, 1, 2, 3, 4}},
        FilterCase{"search_trimmed", filter({}, {}, "  IMG\t"), {0, 1}},
        FilterCase{"search_blank", filter({}, {}, " \u00a0 "), {0, 1, 2, 3, 4}},
        FilterCase{"search_unicode_case", filter({}, {}, "ärg"), {3}},
        FilterCase{"search_full_mapping", filter({}, {}, "strasse"), {4}},
        FilterCase{"all_three", filter({K::Raw}, {F::Picked}, "dscf"), {1}},
        FilterCase{"nothing", filter({K::NotRaw}, {F::AtLeast, 5}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewFilter, RangesOfTheList) {
    const ViewFilter all;
    // The end, 99, lies past the five photos and the walk stops at the last one. Indexes count
    // from the start of the list, not of the range.
    view::NextMatch<Photo> it(photos, 3, 99, all, "");
    EXPECT_EQ(it.next(), 3u);
    EXPECT_EQ(it.next(), 4u);
    EXPECT_EQ(it.next(), std::nullopt);
    EXPECT_EQ(prepare_search("  \u00c4RGER "), "\u00e4rger");
}

}  // namespace filter_test
