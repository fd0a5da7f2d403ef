// Batch file names, output formats, the size estimate and the guard around the source photo.
#include "io/export/destination.hpp"
#include "io/export/estimate.hpp"
#include "io/export/naming.hpp"
#include "io/export/output_format.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace naming_test {

using namespace vantrel_io::export_;
using test_support::TempFolder;

// Expansion runs first, then characters that can't stand in a file name become dashes, then spaces
// are trimmed from the ends, then dots, with no second pass: ". {name}" keeps its inner space. A
// missing date expands to nothing, and a result left empty falls back to the photo's own name,
// uncleaned ("kept/as:is"). {name} goes in before {seq}, so a photo named "{seq}" still gets
// numbered. The date needs ten whole characters' worth of bytes: nine are too few, and a cut
// inside the two-byte é counts as no date.
TEST(NameTemplate, ExpandsCleansAndTrims) {
    const std::optional<std::string> date = "2024:05:01 12:30:00";
    const std::optional<std::string> none;
    struct Case {
        std::string naming, name;
        std::optional<std::string> date;
        // The digits of count set the zero padding of seq: 7 of 120 gives 007, 3 of 10 gives 03,
        // and a count of 0 adds no padding.
        std::uint64_t seq, count;
        std::string want;
    } cases[] = {
        {"{name}", "IMG_0042", none, 1, 1, "IMG_0042"},
        {"{date}_{seq}", "IMG_0042", date, 7, 120, "2024-05-01_007"},
        {"{date}_{seq}", "IMG_0042", none, 7, 120, "_007"},
        {"{seq}", "a", none, 3, 9, "3"},
        {"{seq}", "a", none, 3, 10, "03"},
        {"{seq}", "a", none, 3, 0, "3"},
        {"{name}:{seq}", "IMG", none, 2, 5, "IMG-2"},
        {"..{date}..", "IMG_0042", none, 1, 1, "IMG_0042"},
        {" .{name}", "IMG", none, 1, 1, "IMG"},
        {". {name}", "IMG", none, 1, 1, " IMG"},
        {"a/b\\c.d", "x", none, 1, 1, "a-b-c.d"},
        {"\"*<>?|", "x", none, 1, 1, "------"},
        {"{name}.", "photo.v2", none, 1, 1, "photo.v2"},
        {"   ", "kept/as:is", none, 1, 1, "kept/as:is"},
        {"{name}", "{seq}", none, 4, 10, "04"},
        {"{date}", "x", std::optional<std::string>("2024:05:0"), 1, 1, "x"},
        {"{date}", "x", std::optional<std::string>("2024:05:01"), 1, 1, "2024-05-01"},
        {"{date}", "x", std::optional<std::string>("2024:05:0\xC3\xA9"), 1, 1, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand_name_template(c.naming, c.name, c.date, c.seq, c.count), c.want) << c.naming << " / " << c.name;
}

// The steps build on each other: files on disk and paths in chosen both block a name, and
// numbering starts at -2.
TEST(OutputPath, NumbersPastExistingAndChosenPaths) {
    TempFolder folder;
    std::set<std::filesystem::path> chosen;
    EXPECT_EQ(output_path(folder.path(), "IMG_0042", "jpg", chosen), folder / "IMG_0042.jpg");
    test_support::write_bytes(folder / "IMG_0042.jpg", "x");
    EXPECT_EQ(output_path(folder.path(), "IMG_0042", "jpg", chosen), folder / "IMG_0042-2.jpg");
    chosen.insert(folder / "IMG_0042-2.jpg");
    // The plain name is blocked by the file on disk and -2 by the set alone, which leaves -3.
    EXPECT_EQ(output_path(folder.path(), "IMG_0042", "jpg", chosen), folder / "IMG_0042-3.jpg");
    // A path chosen earlier stays taken after its file is gone; paths compare by component.
    std::filesystem::remove(folder / "IMG_0042.jpg");
    // std::filesystem::path compares element by element without resolving "." or "..", so this
    // spelling is a separate set entry from the plain path inserted next.
    chosen.insert(folder.path() / "." / ".." / folder.path().filename() / "IMG_0042.jpg");
    chosen.insert(folder / "IMG_0042.jpg");
    EXPECT_EQ(output_path(folder.path(), "IMG_0042", "jpg", chosen), folder / "IMG_0042-3.jpg");
    // A dangling link is not something at that path.
    std::filesystem::create_symlink(folder / "missing", folder / "link.png");
    // The link's target was never created, so its name counts as free although the folder lists
    // it.
    EXPECT_EQ(output_path(folder.path(), "link", "png", {}), folder / "link.png");
    EXPECT_EQ(format_extension(0), "jpg");
    EXPECT_EQ(format_extension(1), "png");
    EXPECT_EQ(format_extension(2), "tif");
}

// A path without a usable extension (none, a hidden name, a folder, invalid UTF-8) means jpg. A
// trailing dot is different: it gives an empty extension, which file_format then refuses.
TEST(OutputFormat, ExtensionRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"a/photo.JPG", "jpg"}, {"photo", "jpg"},   {".hidden", "jpg"}, {"a/..", "jpg"},     {"a/b/", "jpg"},
        {"x.tar.TiF", "tif"},   {"photo.", ""},     {"x.png", "png"},   {"x.WebP", "webp"},  {"x.\xFF", "jpg"},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(output_extension(path), want) << path;
    EXPECT_FALSE(reads_back_16_bits("a/IMG.JPG"));
    EXPECT_FALSE(reads_back_16_bits("a/IMG"));
    EXPECT_TRUE(reads_back_16_bits("a/IMG.png"));
    EXPECT_TRUE(reads_back_16_bits("a/IMG.tiff"));
    // The empty extension isn't replaced by jpg here, so it isn't held to 8 bits as "a/IMG" is.
    EXPECT_TRUE(reads_back_16_bits("a/IMG."));
    EXPECT_EQ(*file_format("jpeg"), FileFormat::jpeg);
    EXPECT_EQ(*file_format("tiff"), FileFormat::tiff);
    EXPECT_EQ(file_format("webp").error().message(), "unsupported export format .webp");
    EXPECT_EQ(file_format("").error().message(), "unsupported export format .");
}

TEST(SizeEstimate, ArithmeticOfTheModel) {
    SizeModel m;
    // Entry i stands for JPEG quality 50 + 5i: 0.1 at 50, 1.0 at 95, 1.1 at 100.
    for (std::size_t i = 0; i < 11; ++i) m.jpeg[i] = 0.1 * double(i + 1);
    m.png = 2.0;
    m.tiff = 2.0;
    auto per_pixel = [&](std::uint8_t q) { return double(m.bytes(0, q, 1000, 1000)) / 1e6; };
    EXPECT_NEAR(per_pixel(50), 0.1 * 0.75, 1e-6);
    // Qualities below 50 use the first entry, and those above 100 the last.
    EXPECT_NEAR(per_pixel(20), 0.1 * 0.75, 1e-6);
    EXPECT_NEAR(per_pixel(100), 1.1 * 0.75, 1e-6);
    EXPECT_NEAR(per_pixel(255), 1.1 * 0.75, 1e-6);
    // 52 lies two fifths of the way from 50 (0.1) to 55 (0.2): 0.14 * 0.75 = 0.105 bytes per
    // pixel.
    EXPECT_NEAR(per_pixel(52), (0.1 + 0.1 * 2 / 5) * 0.75, 1e-6);
    EXPECT_NEAR(per_pixel(97), (1.0 + 0.1 * 2 / 5) * 0.75, 1e-6);
    // 5000 pixels at 2.0 make 10000, scaled by 3.45 for PNG and by 3.25 for TIFF below. Format
    // numbers past 2 are counted as TIFF.
    EXPECT_EQ(m.bytes(1, 95, 100, 50), 34500u);
    EXPECT_EQ(m.bytes(2, 95, 100, 50), 32500u);
    EXPECT_EQ(m.bytes(7, 95, 100, 50), 32500u);
    EXPECT_EQ(m.bytes(1, 95, 0, 50), 0u);
    EXPECT_EQ(m.bytes(0, 95, 100, 0), 0u);
    SizeModel broken;  // a failed TIFF encoding leaves 3 bytes per pixel
    EXPECT_EQ(broken.bytes(2, 0, 10, 10), 300u);
}

TEST(SizeEstimate, ModelFromASample) {
    std::vector<std::uint8_t> rgb(64 * 48 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 5));
    const SizeModel m = estimate_size({64, 48, rgb});
    // Estimates mustn't fall as quality rises; equal neighbours are allowed.
    for (std::size_t i = 1; i < 11; ++i) EXPECT_GE(m.jpeg[i], m.jpeg[i - 1]) << i;
    EXPECT_GT(m.jpeg[0], 0);
    EXPECT_GT(m.png, 0);
    EXPECT_GT(m.tiff, 0);
    // A zero width must still give finite numbers, with no division by the pixel count.
    const SizeModel empty = estimate_size({0, 7, {}});
    EXPECT_EQ(empty.png, 0);
    EXPECT_EQ(empty.jpeg[5], 0);
    EXPECT_GT(empty.tiff, 0);  // a TIFF of no pixels is still a file, counted per 1 pixel
}

TEST(Destination, TheSourcePhotoIsNeverTheOutput) {
    TempFolder folder;
    const auto source = folder / "photo.jpg";
    test_support::write_bytes(source, "source bytes");
    std::filesystem::create_hard_link(source, folder / "hard.jpg");
    std::filesystem::create_symlink(source, folder / "soft.jpg");
    // The folder must exist, since the system resolves "sub/.." through it.
    std::filesystem::create_directories(folder / "sub");
    // The hard link shares neither name nor link target with the source, so comparing paths, even
    // resolved ones, wouldn't catch it.
    for (const auto& out : {source, folder.path() / "sub" / ".." / "photo.jpg", folder / "hard.jpg", folder / "soft.jpg"}) {
        auto check = check_destination(out, source);
        ASSERT_FALSE(check) << out;
        EXPECT_EQ(check.error().message(), "the output is the source photo");
    }
    EXPECT_TRUE(check_destination(folder / "other.jpg", source));
    // With no source given there is nothing to protect, so even an existing photo is accepted.
    EXPECT_TRUE(check_destination(source, std::nullopt));
    EXPECT_EQ(test_support::read_bytes(source), "source bytes");
}

TEST(Destination, WritesWholeFilesAndKeepsTheOldOneOnFailure) {
    TempFolder folder;
    const auto out = folder / "out.jpg";
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(write_output(out, bytes));
    EXPECT_EQ(test_support::read_bytes(out), "\x01\x02\x03");
    // The umask is fixed so that the mode can be predicted: 0666 without 022 is 0644. It belongs
    // to the whole process, hence the restore afterwards.
    const mode_t old = ::umask(022);
    struct stat st {};
    ASSERT_TRUE(write_output(out, std::vector<std::uint8_t>{4}));
    ::stat(out.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::umask(old);
    // The output's folder is missing: nothing is written, and the error says so.
    auto failed = write_output(folder / "none" / "out.jpg", bytes);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "couldn't write the file");
    // The one entry is out.jpg, so neither the replacement nor the failed write left a temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace naming_test
