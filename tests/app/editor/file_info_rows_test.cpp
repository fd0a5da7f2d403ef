/*
 * Writes small JPEG files into a temporary folder, hands their paths to file_info_rows with inputs
 * set by hand, and checks the flat list of rows that comes back. A file has to be written before
 * its rows are built, because size, time and Exif data come from the disk. Section titles and
 * values share that one list, so the helpers pick titles by their flag and values by the first
 * matching label. Size and format texts are also checked directly, through tables of cases.
 */
#include "app/editor/file_info/file_info_rows.hpp"
#include "io/fixtures/containers.hpp"
#include "io/fixtures/sample.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace file_info_rows_test {

using vantrel::editor::FileInfoInputs;
using vantrel::editor::FileInfoRow;
using vantrel::editor::file_info_rows;
using vantrel::editor::file_size_text;

// Binary mode stops platforms that translate line ends from altering the bytes. The stream closes
// on return, so the data has left its buffer before the caller reads the path.
void write(const std::filesystem::path& path, const fixtures::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> headings(const std::vector<FileInfoRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows)
        if (row.heading) out.push_back(row.label);
    return out;
}

// The pointer refers into the caller's vector and is good only while that vector lives and is not
// changed. If a label occurs more than once the first row wins, and null means there is none.
const FileInfoRow* find(const std::vector<FileInfoRow>& rows, std::string_view label) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const FileInfoRow& r) { return r.label == label; });
    return it == rows.end() ? nullptr : &*it;
}

// The unit is chosen from the byte count before rounding: 1'048'575 is one byte short of a
// megabyte, so it stays in KB and rounds up to 1024. KB shows no decimals, MB one and GB two.
TEST(FileInfoRows, SizesStepAtPowersOfTwo) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},          {1023, "1023 bytes"},          {1024, "1 KB"},
        {1'048'575, "1024 KB"},  {1'048'576, "1.0 MB"},         {1'073'741'824, "1.00 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(file_size_text(bytes), text) << bytes;
}

TEST(FileInfoRows, AJpegWithExifShowsItsSectionsInOrder) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "DSCF0042.JPG";
    write(path, fixtures::jpeg_with_exif(fixtures::sample_tiff()));
    FileInfoInputs in;
    in.path = path;
    in.image_size = std::pair{6000u, 4000u};
    // Fractional crop sides round to the nearest pixel: 5999.6 becomes 6000, where cutting off the
    // fraction would give 5999, and 3000.4 becomes 3000.
    in.crop_size = std::pair{5999.6f, 3000.4f};
    in.details = "JPEG";
    // The prefix stands here twice, and both copies must go before the remaining parts are split
    // at the dots into one line each.
    in.recipe = "Camera recipe: Camera recipe: Classic Chrome · Grain Weak · DR400";
    in.defects = vantrel::editor::PixelDefects{3, 1, true, false};
    const auto rows = file_info_rows(in);

    // Comparing the whole list pins the order and also proves that no other section slipped in.
    EXPECT_EQ(headings(rows), (std::vector<std::string>{"FILE", "IMAGE", "CAMERA", "CAPTURE", "SENSOR", "FUJIFILM RECIPE",
                                                        "ALL EXIF DATA"}));
    EXPECT_EQ(find(rows, "Name")->value, "DSCF0042.JPG");
    EXPECT_EQ(find(rows, "Folder")->value, folder.path().string());
    // Size and time depend on the fixture and the moment of writing, so only the fixed part of
    // each text is checked.
    EXPECT_NE(find(rows, "Size")->value.find(" bytes"), std::string::npos);
    EXPECT_TRUE(find(rows, "Modified")->value.ends_with(" UTC"));
    EXPECT_EQ(find(rows, "Dimensions")->value, "6000 × 4000 px (24.0 MP)");
    EXPECT_EQ(find(rows, "Cropped")->value, "6000 × 3000 px");
    // The details repeat the name taken from the extension, yet it is shown once.
    EXPECT_EQ(find(rows, "Format")->value, "JPEG");
    EXPECT_EQ(find(rows, "RAW engine"), nullptr);
    EXPECT_EQ(find(rows, "Make")->value, "FUJIFILM");
    EXPECT_EQ(find(rows, "Correction")->value, "Not fixed (turned off in Settings › RAW files)");
    EXPECT_EQ(find(rows, "Note")->value, "Unusually many for a sensor this size");
    EXPECT_EQ(find(rows, "Settings")->value, "Classic Chrome\nGrain Weak\nDR400");
    // The full listing names the thumbnail's own fields apart and leaves out nothing else.
    const auto all = std::find_if(rows.begin(), rows.end(), [](const FileInfoRow& r) { return r.label == "ALL EXIF DATA"; });
    // Searching from just past the heading keeps rows of the earlier sections from satisfying the
    // checks on the listing.
    const std::vector<FileInfoRow> listing(all + 1, rows.end());
    EXPECT_NE(find(listing, "Make (Thumbnail)"), nullptr);
    EXPECT_EQ(find(listing, "Make")->value, "FUJIFILM");
    EXPECT_NE(find(listing, "DateTimeOriginal"), nullptr);
}

// The embedded thumbnail's offset and length say nothing to a photographer, in whichever image
// they are stored (a camera stores them with the thumbnail).
TEST(FileInfoRows, TheThumbnailsOffsetAndLengthAreLeftOut) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "thumbnail.jpg";
    fixtures::Tiff t;
    const auto s = fixtures::sample_layout(t);
    // Tags 513 and 514 go into the second directory, which describes the thumbnail, and must be
    // added before build() produces the bytes.
    t.longs(s.ifd1, 513, {1012});
    t.longs(s.ifd1, 514, {5336});
    write(path, fixtures::jpeg_with_exif(t.build()));
    FileInfoInputs in;
    in.path = path;
    const auto rows = file_info_rows(in);
    // This row proves that the thumbnail's directory was read, so the two missing rows below were
    // left out on purpose.
    EXPECT_NE(find(rows, "Make (Thumbnail)"), nullptr);
    EXPECT_EQ(find(rows, "JPEGInterchangeFormat (Thumbnail)"), nullptr);
    EXPECT_EQ(find(rows, "JPEGInterchangeFormatLength (Thumbnail)"), nullptr);
}

TEST(FileInfoRows, AFileWithoutExifOrMetadataKeepsTheRest) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "plain.jpg";
    write(path, fixtures::jpeg_with_segments({}));
    FileInfoInputs in;
    in.path = path;
    // A default PixelDefects still yields a SENSOR section, which then says that none were found.
    in.defects = vantrel::editor::PixelDefects{};
    auto rows = file_info_rows(in);
    // Without Exif data the camera and capture sections vanish, and a plain EXIF heading with a
    // single unlabelled row replaces the full listing.
    EXPECT_EQ(headings(rows), (std::vector<std::string>{"FILE", "IMAGE", "SENSOR", "EXIF"}));
    EXPECT_EQ(find(rows, "Defective pixels")->value, "None found");
    EXPECT_EQ(rows.back(), (FileInfoRow{"", "No Exif data found in this file.", false}));

    // A file gone since it was opened: no size or time, the rest stands.
    in.path = folder.path() / "gone.jpg";
    rows = file_info_rows(in);
    EXPECT_EQ(find(rows, "Size"), nullptr);
    EXPECT_EQ(find(rows, "Modified"), nullptr);
    EXPECT_EQ(find(rows, "Name")->value, "gone.jpg");
}

TEST(FileInfoRows, AnInvalidFileNameShowsReplacementCharacters) {
    FileInfoInputs in;
    // The byte FF can't occur in UTF-8, so it turns into U+FFFD, the three bytes EF BF BD. The
    // name comes from the path alone, so no file is needed.
    in.path = std::filesystem::path("/nowhere/bad\xFF" "name.jpg");
    EXPECT_EQ(find(file_info_rows(in), "Name")->value, "bad\xEF\xBF\xBDname.jpg");
}

TEST(FileInfoRows, LongExifValuesAreCutAfter160Characters) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "long.jpg";
    fixtures::Tiff t(false);
    const int ifd0 = t.add_ifd();
    // The letter changes at 150 so that the cut shows: of 170 characters, 160 remain, which is 150
    // of the first letter and 10 of the second, followed by the ellipsis.
    t.ascii(ifd0, 270, std::string(150, 'a') + std::string(20, 'b'));
    write(path, fixtures::jpeg_with_exif(t.build()));
    FileInfoInputs in;
    in.path = path;
    const auto rows = file_info_rows(in);
    const auto& last = rows.back();
    EXPECT_EQ(last.label, "ImageDescription");
    // Display texts start with a capital.
    EXPECT_EQ(last.value, "A" + std::string(149, 'a') + std::string(10, 'b') + "…");
    // The AUTHOR group shows the whole text.
    EXPECT_EQ(find(rows, "Description")->value.size(), 170u);
}

TEST(FileInfoRows, TheFormatIsNamedBesideWhatTheDetailsSayOfIt) {
    using vantrel::editor::format_text;
    struct Case {
        const char* file;
        const char* details;
        const char* format;
    };
    // The format name comes from the extension in either case, and the details follow it without
    // their pixel dimensions. For a.dng, "6000 × 4000" is dropped and "X100V · 14-bit RAW" is kept
    // after "DNG". With no extension and only dimensions, nothing is left and the text is empty.
    for (const Case& c : {Case{"a.jpg", "600 × 400", "JPEG"}, Case{"a.JPEG", "", "JPEG"},
                          Case{"a.tif", "16-bit · 600 × 400", "TIFF · 16-bit"},
                          Case{"a.dng", "X100V · 14-bit RAW · 6000 × 4000", "DNG · X100V · 14-bit RAW"},
                          Case{"a.RAF", "Embedded preview · 1920 × 1280", "RAF · Embedded preview"},
                          Case{"a.png", "600 × 400", "PNG"}, Case{"noextension", "600 × 400", ""}})
        EXPECT_EQ(format_text(c.file, c.details), c.format) << c.file << " " << c.details;
}

}  // namespace file_info_rows_test
