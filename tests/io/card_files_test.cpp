// A memory card's files as every view of the card counts them: the grid's listing rule over
// "DCIM" and its visible sub-folders, each file with its kind and, for what can't be copied
// (a FIFO, a socket, a link, an empty file), the reason.
#include "io/import/card_files.hpp"
#include "io/import/import.hpp"

#include "support/special_files.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::write_bytes;
using namespace vantrel_io::import;

// What the listing should say of one file. `left_out` is empty for a file that can be copied,
// otherwise it holds the exact reason text.
struct Expected {
    CardKind kind;
    std::optional<std::string> left_out;
};

// Each file found, by its path below the card's "DCIM" folder.
std::map<std::string, CardFile> by_name(const CardListing& listing, const fs::path& dcim) {
    // The keys are made from the path's text without asking the disk, so a link is entered under
    // its own name and not its target's.
    std::map<std::string, CardFile> out;
    for (const auto& folder : listing.folders)
        for (const auto& file : folder.files) out[file.path.lexically_relative(dcim).string()] = file;
    return out;
}

// Fills one card with every kind of entry, lists it with and without videos, and compares the
// result with a table of the files that should appear. Entries missing from the table must be
// missing from the listing too, because the sizes are compared as well as the names.
TEST(CardFiles, TheGridsEntriesEachWithWhyItCantBeCopied) {
    TempFolder card;
    const fs::path dcim = card / "DCIM";
    const fs::path camera = dcim / "100TEST";
    fs::create_directories(camera);
    // Lies directly in "DCIM", which is therefore expected as a folder of the listing itself,
    // ahead of its sub-folders.
    write_bytes(dcim / "IMG_0000.JPG", "photo");
    write_bytes(camera / "A.JPG", "photo");
    // Ten bytes, the size checked further down.
    write_bytes(camera / "B.CR3", "a raw file");
    write_bytes(camera / "EMPTY.JPG", "");
    write_bytes(camera / "MOV_1.MOV", "video");
    // This file and the "._" one are passed over without being counted; only the name that isn't
    // UTF-8 adds to `names_left_out`.
    write_bytes(camera / "notes.txt", "x");
    write_bytes(camera / "._A.JPG", "x");
    // The byte 0xFF occurs nowhere in valid UTF-8, so this name can't be turned into text.
    write_bytes(camera / "bad\xff.jpg", "x");
    // A folder with a photo's name: it must appear neither as a file nor, being inside a
    // sub-folder, as a folder of the listing.
    fs::create_directories(camera / "FOLDER.JPG");
    // The target is a good photo in the same folder, so the reason expected for this entry shows
    // that the link itself is judged and not what it leads to.
    fs::create_symlink("A.JPG", camera / "LINK.JPG");
    int socket_fd = -1;
    // The socket's descriptor comes back through `socket_fd` and is closed at the end of the test.
    const auto specials = test_support::make_special_files(camera, socket_fd, "S_");
    // Neither a hidden folder, a link to a folder nor a folder whose name isn't UTF-8 is one of
    // the card's folders.
    fs::create_directories(dcim / ".trash");
    write_bytes(dcim / ".trash/T.JPG", "photo");
    // A real photo outside "DCIM", reachable only through the link made below: if folder links
    // were followed, it would turn up as an extra file.
    fs::create_directories(card / "elsewhere");
    write_bytes(card / "elsewhere/E.JPG", "photo");
    fs::create_directory_symlink(card / "elsewhere", dcim / "101LINK");
    fs::create_directories(dcim / "102BAD\xfe");
    write_bytes(dcim / "102BAD\xfe/X.JPG", "photo");
    // The first entry is the access time and the second the modification time. They differ only in
    // nanoseconds, so taking the wrong one, or dropping the fraction, is noticed.
    const timespec times[2] = {{1700000000, 5}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (camera / "B.CR3").c_str(), times, 0), 0);

    // Files that can't be copied keep the kind their extension gives them, so a FIFO named ".jpg"
    // is still an image, with a reason.
    const std::map<std::string, Expected> expected{
        {"IMG_0000.JPG", {CardKind::image, std::nullopt}},
        {"100TEST/A.JPG", {CardKind::image, std::nullopt}},
        {"100TEST/B.CR3", {CardKind::raw, std::nullopt}},
        {"100TEST/EMPTY.JPG", {CardKind::image, "the file is empty"}},
        {"100TEST/MOV_1.MOV", {CardKind::video, std::nullopt}},
        {"100TEST/LINK.JPG", {CardKind::image, "not a regular file"}},
        {"100TEST/S_link-to-fifo.jpg", {CardKind::image, "not a regular file"}},
        {"100TEST/S_fifo.jpg", {CardKind::image, "not a regular file"}},
        {"100TEST/S_socket.jpg", {CardKind::image, "not a regular file"}},
        {"100TEST/S_link-to-zero.jpg", {CardKind::image, "not a regular file"}},
        {"100TEST/S_dangling.jpg", {CardKind::image, "not a regular file"}},
    };
    for (const bool videos : {false, true}) {
        SCOPED_TRACE(videos ? "with videos" : "photos only");
        const auto listing = list_card(card.path(), videos);
        ASSERT_TRUE(listing) << listing.error().full();
        // Only "DCIM" and "100TEST" remain; the hidden, linked and badly named folders are gone.
        // The check is an ASSERT because the next lines index both.
        ASSERT_EQ(listing->folders.size(), 2u);
        EXPECT_EQ(listing->folders[0].path, dcim);
        EXPECT_EQ(listing->folders[1].path, camera);
        EXPECT_EQ(listing->names_left_out, 1u) << "bad\\xff.jpg";
        EXPECT_EQ(listing->folders_left_out, 1u) << "102BAD\\xfe";
        const auto found = by_name(*listing, dcim);
        std::map<std::string, Expected> wanted = expected;
        // Without videos the film is absent altogether, not listed with a reason.
        if (!videos) wanted.erase("100TEST/MOV_1.MOV");
        // Equal sizes here and each wanted name found below mean that the two sets are the same.
        ASSERT_EQ(found.size(), wanted.size());
        for (const auto& [name, want] : wanted) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(found.contains(name));
            EXPECT_EQ(found.at(name).kind, want.kind);
            EXPECT_EQ(found.at(name).left_out, want.left_out);
            EXPECT_EQ(found.at(name).path, dcim / name);
        }
        // What can be copied carries its size and time, to the nanosecond.
        EXPECT_EQ(found.at("100TEST/B.CR3").size, 10u);
        EXPECT_EQ(found.at("100TEST/B.CR3").modified, (CardTime{1700000000, 123456789}));
        // An entry that isn't a regular file reports no size and no time, which callers have to
        // allow for.
        EXPECT_EQ(found.at("100TEST/S_fifo.jpg").size, 0u);
        EXPECT_FALSE(found.at("100TEST/S_fifo.jpg").modified);

        // The import's list is the same files less those left out.
        std::vector<fs::path> copied;
        for (const auto& [name, want] : wanted)
            if (!want.left_out) copied.push_back(dcim / name);
        // The map is ordered by text, `scan_card` by path, which compares component by component.
        // The two can differ: as text "a-b/x" comes before "a/x", since '-' is less than '/', but
        // as paths "a" comes before "a-b".
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(scan_card(card.path(), videos), copied);
    }
    ::close(socket_fd);
}

// An empty kind means that the file isn't listed at all. The MOV rows show that the `videos`
// switch alone decides for films, and the HEIC row that the switch doesn't let in other types.
// Upper and lower case extensions both appear.
TEST(CardFiles, KindsByExtension) {
    const struct {
        const char* name;
        bool videos;
        std::optional<CardKind> kind;
    } cases[] = {
        {"a.JPG", false, CardKind::image}, {"b.raf", false, CardKind::raw},   {"c.MOV", false, std::nullopt},
        {"c.MOV", true, CardKind::video},  {"d.m2ts", true, CardKind::video}, {"e.HEIC", true, std::nullopt},
        {"README", true, std::nullopt},    {"f.txt", true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(card_kind(c.name, c.videos, {}), c.kind) << c.name << (c.videos ? " with videos" : "");
}

// The two failures a caller can tell apart by error code. The order matters: the card has to be
// listed while it is still empty, before a plain file takes the name "DCIM".
TEST(CardFiles, OnlyAMissingOrOtherDcimFails) {
    TempFolder card;
    const auto missing = list_card(card.path(), false);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), ENOENT);
    write_bytes(card / "DCIM", "not a folder");
    const auto file = list_card(card.path(), false);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().code(), ENOTDIR);
}

}  // namespace
