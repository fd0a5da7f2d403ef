/*
 * Runs the folder listing over real temporary folders holding awkward entries such as links, pipes
 * and names that aren't UTF-8, then checks the helpers that work on path text alone. Listings are
 * drained through `collect`, which can also report how many entries were left out because of their
 * names. The caller supplies the test for what counts as an image, so the listing's own rules
 * about hidden files and folders are checked apart from it. Results are compared as sets of file
 * names, because the order of directory entries isn't specified.
 */
#include "app/library/view/listing.hpp"
#include "app/temp_folder.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace listing_test {

using namespace vantrel::library;
using app_test::TempFolder;
using app_test::write_bytes;
namespace fs = std::filesystem;

// The image input side's extension test, as the library is handed it.
bool is_image(const fs::path& path) {
    // Lower case and without the dot, to match how `ext` is prepared below.
    static const std::set<std::string> extensions = {"jpeg", "webp", "tiff", "png", "jpg", "tif", "bmp", "raf",
                                                      "dng",  "nef",  "arw",  "cr2", "cr3", "orf", "rw2", "pef"};
    std::string ext = path.extension().string();
    // "noext" ends here. ".hidden.jpg" doesn't: its extension is ".jpg", so it passes this test
    // and has to be dropped by photo_files itself.
    if (ext.empty()) return false;
    ext.erase(0, 1);
    // Taking `unsigned char` matters: a byte such as 0xff could be negative as a plain char, and
    // tolower is undefined for that.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return extensions.contains(ext);
}

// Keeps the last path component only, so the expectations don't depend on where the temporary
// folder lies. The parent folder is checked separately where it matters.
std::set<std::string> names(std::vector<fs::path> paths) {
    std::set<std::string> out;
    for (const auto& p : paths) out.insert(p.filename().string());
    return out;
}

TEST(Listing, PhotoFiles) {
    TempFolder dir;
    write_bytes(dir / "a.JPG", "x");
    write_bytes(dir / "b.raf", "x");
    write_bytes(dir / ".hidden.jpg", "x");
    write_bytes(dir / "photo.txt", "x");
    write_bytes(dir / "noext", "x");
    // The byte 0xff never occurs in valid UTF-8. The dot ends the hex escape, so the rest of the
    // name is read as ordinary text.
    write_bytes(dir / "bad\xff.jpg", "x");
    fs::create_directory(dir / "x.jpg");
    fs::create_symlink(dir / "b.raf", dir / "link.jpg");
    fs::create_symlink(dir / "missing.raf", dir / "dangling.raf");
    fs::create_directory_symlink(dir / "x.jpg", dir / "folderlink.png");
    ::mkfifo((dir / "pipe.jpg").c_str(), 0600);
    ::mkfifo((dir / ".pipe").c_str(), 0600);
    // Listing must not open what it finds: opening a pipe for reading can block until a writer
    // appears, and /dev/zero never ends. Both are reached through links with image names here.
    fs::create_symlink(dir / ".pipe", dir / "pipelink.jpg");
    fs::create_symlink("/dev/zero", dir / "zero.jpg");
    write_bytes(dir / "notes\xff.txt", "x");
    std::size_t left_out = 0;
    const auto found = collect(photo_files(dir.path(), is_image), &left_out);
    // What isn't a regular file is listed, to show as a photo that can't be opened; a link to a
    // folder is no photo.
    EXPECT_EQ(names(found), (std::set<std::string>{"a.JPG", "b.raf", "link.jpg", "dangling.raf", "pipe.jpg",
                                                   "pipelink.jpg", "zero.jpg"}));
    // Two names are invalid, but only "bad\xff.jpg" has an image extension, so the count is 1 and
    // not 2.
    EXPECT_EQ(left_out, 1u) << "the photo whose name isn't UTF-8 is counted, the other file isn't";
    for (const auto& p : found) EXPECT_EQ(p.parent_path(), dir.path());
}

TEST(Listing, CardSubfolders) {
    TempFolder dir;
    const auto dcim = dir / "DCIM";
    fs::create_directories(dcim / "100FUJI");
    fs::create_directories(dcim / "101_PANA");
    fs::create_directories(dcim / ".Trashes");
    fs::create_directories(dcim / "bad\xfe");
    write_bytes(dcim / "102FILE", "x");
    fs::create_directory_symlink(dcim / "100FUJI", dcim / "103LINK");
    // Only real, visible folders with UTF-8 names are returned. 103LINK is left out even though it
    // points at 100FUJI, which is itself listed.
    EXPECT_EQ(names(collect(subfolders(dcim))), (std::set<std::string>{"100FUJI", "101_PANA"}));
}

// A folder that can't be listed gives an empty result rather than an exception, and so does a path
// naming a plain file. The count of left-out entries is optional and omitted here.
TEST(Listing, MissingFolderListsNothing) {
    TempFolder dir;
    EXPECT_TRUE(collect(photo_files(dir / "gone", is_image)).empty());
    EXPECT_TRUE(collect(subfolders(dir / "gone")).empty());
    write_bytes(dir / "file", "x");
    EXPECT_TRUE(collect(subfolders(dir / "file")).empty());
}

struct InFolderCase {
    std::string_view path;
    std::string_view folder;
    bool expected;
};

class InFolder : public testing::TestWithParam<InFolderCase> {};

TEST_P(InFolder, Case) {
    EXPECT_EQ(in_folder(GetParam().path, GetParam().folder), GetParam().expected)
        << GetParam().path << " in " << GetParam().folder;
}

// A path is in a folder if it is that folder or lies directly inside it, so /p/a/sub/x.jpg isn't
// in /p/a. Whole components are compared, which keeps /p/ab out of /p/a. Repeated slashes,
// trailing slashes and "." make no difference. The empty folder holds a bare name like x.jpg but
// not the root.
INSTANTIATE_TEST_SUITE_P(Table, InFolder,
                         testing::Values(InFolderCase{"/p/a", "/p/a", true}, InFolderCase{"/p/a//", "/p/a", true},
                                         InFolderCase{"a//b/", "a/b", true}, InFolderCase{"/p/a/x.jpg", "/p/a", true},
                                         InFolderCase{"/p/a/./x.jpg", "/p/a/", true},
                                         InFolderCase{"/p/a/sub/x.jpg", "/p/a", false},
                                         InFolderCase{"/p/ab/x.jpg", "/p/a", false}, InFolderCase{"/p", "/p/a", false},
                                         InFolderCase{"/", "/", true}, InFolderCase{"/", "", false},
                                         InFolderCase{"", "", true}, InFolderCase{"x.jpg", "", true}),
                         [](const auto& info) {
                             // The index goes in along with the text, since test names within a
                             // suite must be unique.
                             return test_support::case_name(
                                 info.index, std::string(info.param.path) + " in " + std::string(info.param.folder));
                         });

TEST(Listing, PathsInFolder) {
    const std::vector<fs::path> set = {"/p/a/1.jpg", "/p/b/2.jpg", "/p/a/sub/3.jpg", "/p/a/4.jpg"};
    const std::map<fs::path, int> map = {{"/p/a/5.jpg", 1}, {"/q/6.jpg", 2}};
    // Accepts several containers at once and uses a map's keys as its paths. Matches come out
    // container by container, so 5.jpg from the map follows the two from the vector.
    EXPECT_EQ(paths_in_folder("/p/a", set, map), (std::vector<fs::path>{"/p/a/1.jpg", "/p/a/4.jpg", "/p/a/5.jpg"}));
}

// What a listing left out is counted as the window counts.
TEST(Listing, FoldersLeftOutAreCounted) {
    // The wording changes with the count, "its name isn't" against "their names aren't", and
    // thousands are grouped with a comma.
    EXPECT_EQ(folders_left_out_text(1), "1 folder left out: its name isn't valid UTF-8");
    EXPECT_EQ(folders_left_out_text(2), "2 folders left out: their names aren't valid UTF-8");
    EXPECT_EQ(folders_left_out_text(1100), "1,100 folders left out: their names aren't valid UTF-8");
}

}  // namespace listing_test
