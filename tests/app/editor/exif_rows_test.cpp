/*
 * Checks the table of EXIF groups and the rows made from it, without a photo file: a fake set of
 * tags answers the lookups, and the rows are drained into a vector to compare whole.
 */
#include "app/editor/file_info/exif_rows.hpp"

#include <gtest/gtest.h>

#include <map>

namespace exif_rows_test {

using namespace vantrel::file_info;
using vantrel::editor::exif_rows;
using vantrel::editor::InfoRow;

// Fields of a photo: the primary image's and the thumbnail's; only the primary one counts.
struct FakeExif {
    std::map<std::pair<std::uint16_t, ExifDirectory>, std::string> primary;
    std::map<std::pair<std::uint16_t, ExifDirectory>, std::string> thumbnail;

    // The returned function keeps a pointer to this object, so the FakeExif must outlive it and
    // the row iterator using it.
    vantrel::editor::ExifLookup lookup() const {
        return [this](const ExifTag& tag) -> std::optional<std::string> {
            auto it = primary.find({tag.number, tag.directory});
            // An absent tag gives nullopt, a present but blank one an empty string, so dropping
            // blanks is left to exif_rows.
            if (it == primary.end()) return std::nullopt;
            return it->second;
        };
    }
};

std::vector<InfoRow> rows_of(const ExifGroup& group, const FakeExif& exif) {
    std::vector<InfoRow> out;
    auto it = exif_rows(group.rows, exif.lookup());
    while (auto row = it.next()) out.push_back(*row);
    return out;
}

TEST(ExifRows, TheTable) {
    // Stops the test here if the count differs, before the indexing below could run past the end.
    ASSERT_EQ(EXIF_GROUPS.size(), 3u);
    EXPECT_EQ(EXIF_GROUPS[0].title, "CAMERA");
    EXPECT_EQ(EXIF_GROUPS[0].rows.size(), 6u);
    EXPECT_EQ(EXIF_GROUPS[1].title, "CAPTURE");
    EXPECT_EQ(EXIF_GROUPS[1].rows.size(), 11u);
    EXPECT_EQ(EXIF_GROUPS[2].title, "AUTHOR");
    EXPECT_EQ(EXIF_GROUPS[2].rows.size(), 3u);
    EXPECT_EQ(EXIF_GROUPS[1].rows[3].label, "ISO");
    EXPECT_EQ(EXIF_GROUPS[1].rows[3].tag, (ExifTag{0x8827, ExifDirectory::Exif}));
    EXPECT_EQ(EXIF_GROUPS[2].rows[2].tag, (ExifTag{0x010E, ExifDirectory::Tiff}));
}

TEST(ExifRows, OnlyRowsWithTextInThePrimaryImage) {
    FakeExif exif;
    exif.primary[{0x010F, ExifDirectory::Tiff}] = "Fujifilm";
    exif.primary[{0x0110, ExifDirectory::Tiff}] = "X-T5";
    exif.primary[{0x013B, ExifDirectory::Tiff}] = "";  // an empty Artist
    // Held only by the thumbnail, which lookup() never reads, so AUTHOR stays empty.
    exif.thumbnail[{0x8298, ExifDirectory::Tiff}] = "(c) someone";
    EXPECT_EQ(rows_of(EXIF_GROUPS[0], exif), (std::vector<InfoRow>{{"Make", "Fujifilm"}, {"Model", "X-T5"}}));
    EXPECT_TRUE(rows_of(EXIF_GROUPS[1], exif).empty());
    EXPECT_TRUE(rows_of(EXIF_GROUPS[2], exif).empty());
}

}  // namespace exif_rows_test
