/*
 * Runs the steps of a card import on real files in temporary folders: listing the photos under
 * DCIM, dating each one, choosing its folder and copying it there. Sources come from touch and
 * jpeg_dated, their times from set_mtime, and TimeZone fixes the local zone so that the expected
 * days hold on any machine. The copy tests look at the reported outcome and also at the
 * destination folder, because a leftover temporary file wouldn't show in the outcome. The last
 * test chains the steps, passing the paths from scan_card through capture_date and dated_folder
 * into import_copy.
 */
#include "io/import/import.hpp"

#include "io/fixtures/containers.hpp"
#include "io/fixtures/tiff.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <future>

using namespace vantrel_io::import;
namespace fs = std::filesystem;
using test_support::read_bytes;
using test_support::TempFolder;
using test_support::write_bytes;

namespace {

// Unqualified, std::filesystem::copy_file would be found as well.
base::Result<CopyOutcome> import_copy(const fs::path& source, const fs::path& folder) {
    return vantrel_io::import::copy_file(source, folder);
}

// Creates the parent folders first, so a test can name a nested path in one step. The default
// content serves tests where the name alone counts.
void touch(const fs::path& path, std::string_view bytes = "photo") {
    fs::create_directories(path.parent_path());
    write_bytes(path, bytes);
}

// ASSERT in a helper returns from the helper alone: the calling test is marked as failed but runs
// on.
void set_mtime(const fs::path& path, std::time_t seconds) {
    // The first entry is the access time, left as it is by UTIME_OMIT; the second is the
    // modification time, in whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The date text is stored as given, in tag 0x0132 (DateTime) of IFD0, so malformed dates can be
// passed as well.
std::string jpeg_dated(std::string_view date_time) {
    fixtures::Tiff tiff;
    const int ifd0 = tiff.add_ifd();
    tiff.ascii(ifd0, 0x0132, date_time);
    const auto bytes = fixtures::jpeg_with_exif(tiff.build());
    return std::string(bytes.begin(), bytes.end());
}

// Sets TZ for one scope.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied into a string before setenv runs, since setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // An unset TZ and an empty one mean different zones, so a variable that wasn't there is
    // removed again rather than set to an empty text. The tzset call makes the C library take up
    // the change.
    ~TimeZone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ wasn't set on entry.
    std::optional<std::string> old_;
};

// directory_iterator gives no fixed order, hence the sort. Hidden names are listed too, so a
// temporary file left by a copy shows up. In byte order '-' comes before '.', which puts
// IMG_0001-2.JPG ahead of IMG_0001.JPG.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ImportScan, CameraFoldersOneLevelDownWithoutHiddenOrLinkedEntries) {
    TempFolder card;
    const fs::path dcim = card / "DCIM";
    touch(dcim / "100MEDIA/IMG_0001.CR3");
    touch(dcim / "IMG_0002.JPG");
    touch(dcim / "100MEDIA/sub/IMG_0003.JPG");    // nested: ignored
    touch(dcim / ".thumbs/x.jpg");                // hidden folder
    touch(dcim / "101CANON/IMG_0100.jpg");
    touch(dcim / "101CANON/._IMG_0100.jpg");      // hidden file
    touch(dcim / "101CANON/MVI_0101.MOV");
    touch(dcim / "101CANON/clip.m2ts");
    touch(dcim / "101CANON/IMG_0102.HEIC");       // never listed
    touch(dcim / "101CANON/README");
    touch(dcim / "101CANON/notes.txt");
    // The byte 0xFF can't occur in UTF-8, and this name is expected in neither list.
    touch(dcim / "101CANON/bad\xff.jpg");
    // A folder with a photo's extension: the name alone doesn't make an entry a photo.
    fs::create_directories(dcim / "100MEDIA/folder.jpg");
    // This photo lies outside DCIM, so it could be listed only through one of the two links below.
    touch(card / "elsewhere/IMG_9999.JPG");
    fs::create_directory_symlink(card / "elsewhere", dcim / "102LINK");
    fs::create_symlink(card / "elsewhere/IMG_9999.JPG", dcim / "100MEDIA/IMG_LINK.JPG");

    // The order is that of the whole path, and digits sort before letters, so the photo directly
    // in DCIM comes after those in 100MEDIA and 101CANON.
    const std::vector<fs::path> photos = {dcim / "100MEDIA/IMG_0001.CR3", dcim / "101CANON/IMG_0100.jpg",
                                          dcim / "IMG_0002.JPG"};
    EXPECT_EQ(scan_card(card.path(), false), photos);
    // Within 101CANON upper case sorts before lower case: IMG, MVI, then clip.
    const std::vector<fs::path> with_videos = {dcim / "100MEDIA/IMG_0001.CR3", dcim / "101CANON/IMG_0100.jpg",
                                               dcim / "101CANON/MVI_0101.MOV", dcim / "101CANON/clip.m2ts",
                                               dcim / "IMG_0002.JPG"};
    EXPECT_EQ(scan_card(card.path(), true), with_videos);
}

TEST(ImportScan, MissingDcimFailsAndHiddenFoldersLeaveTheTopLevel) {
    TempFolder card;
    const auto missing = scan_card(card.path(), false);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), ENOENT);

    // The first scan needed a card without DCIM; touch creates it only now.
    touch(card / "DCIM/.hidden/IMG_0001.JPG");
    touch(card / "DCIM/IMG_0002.JPG");
    EXPECT_EQ(scan_card(card.path(), false), std::vector<fs::path>{card / "DCIM/IMG_0002.JPG"});
}

TEST(ImportDates, ExifTextThenTheLocalDayOfTheFileTime) {
    TempFolder dir;
    const TimeZone utc("UTC0");
    const std::time_t noon = 1715947200;  // 2024-05-17 12:00 UTC
    struct Case {
        const char* exif;  // null: no Exif at all
        std::optional<std::string> date;
    } cases[] = {
        {"2024:05:17 14:03:22", "2024-05-17"},
        {"2024-05-17 14:03:22", "2024-05-17"},
        {"1999:12:31", "2024-05-17"},           // shorter than a date-time: not read as one
        {"2023/01/02 10:00:00", "2024-05-17"},  // malformed: the file time
        {"2023:01:0x 10:00:00", "2024-05-17"},
        {"2024:05:1\xC3\xA9 10:00:00", std::nullopt},  // the tenth byte splits a character: no fall-back
        {nullptr, "2024-05-17"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const fs::path file = dir / ("p" + std::to_string(i++) + ".jpg");
        write_bytes(file, c.exif ? jpeg_dated(c.exif) : "no exif here");
        // Set after the write, which would otherwise move the file time to now.
        set_mtime(file, noon);
        EXPECT_EQ(capture_date(file), c.date) << (c.exif ? c.exif : "none");
    }
    // With no file there is neither Exif nor a file time to fall back on, so no date comes back.
    EXPECT_EQ(capture_date(dir / "missing.jpg"), std::nullopt);
}

TEST(ImportDates, FileTimeUsesTheLocalCalendarAndNothingBefore1970) {
    TempFolder dir;
    const fs::path file = dir / "p.jpg";
    write_bytes(file, "no exif");
    struct Case {
        // A POSIX TZ text counts hours west of Greenwich as positive, so UTC-1 lies east and UTC+5
        // west. In the third case 1709269199 is 23:59:59 local time, the last second of 29
        // February.
        const char* zone;
        std::time_t mtime;
        const char* date;
    } cases[] = {
        {"UTC0", 1709249400, "2024-02-29"},   // 2024-02-29 23:30 UTC
        {"UTC-1", 1709249400, "2024-03-01"},  // one hour east: 00:30 on 1 March
        {"UTC+5", 1709269199, "2024-02-29"},  // 04:59:59 UTC on 1 March, five hours west
        {"UTC0", -1, "1970-01-01"},
        {"UTC0", -86400L * 365 * 10, "1970-01-01"},
    };
    for (const auto& c : cases) {
        // Lives for one case: the earlier zone is back before the next case sets its own.
        const TimeZone zone(c.zone);
        set_mtime(file, c.mtime);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The time is read back because a file system may clamp or refuse times before 1970.
        // GTEST_SKIP leaves the whole test, so the two negative times stand last, after the other
        // cases have been checked.
        if (st.st_mtim.tv_sec != c.mtime) GTEST_SKIP() << "this file system can't hold the time " << c.mtime;
        EXPECT_EQ(capture_date(file), c.date) << c.zone << " " << c.mtime;
    }
}

TEST(ImportDates, DatedFolder) {
    const fs::path d = "/photos";
    // Without day folders the destination comes back unchanged, whether or not there is a date.
    EXPECT_EQ(dated_folder(d, false, "2024-05-17"), d);
    EXPECT_EQ(dated_folder(d, true, "2024-05-17"), d / "2024" / "2024-05-17");
    EXPECT_EQ(dated_folder(d, true, std::nullopt), d / "Undated");
    EXPECT_EQ(dated_folder(d, false, std::nullopt), d);
}

TEST(ImportCopy, NamesAndPresence) {
    TempFolder dir;
    // None of these folders exists yet, so the first copy has to create the whole chain.
    const fs::path dest = dir / "out/2024/2024-05-17";
    touch(dir / "a/IMG_0001.JPG", "first photo");
    touch(dir / "b/IMG_0001.JPG", "second photo, longer");
    touch(dir / "c/IMG_0001.JPG", "first PHOTO");  // same size as the first, other content
    touch(dir / "d/IMG_0001.JPG", "a third size");
    touch(dir / "a/README", "readme");
    touch(dir / "b/README", "readme 2");
    // A time long past, so that a copy stamped with the current time would fail the
    // last_write_time check below.
    set_mtime(dir / "a/IMG_0001.JPG", 1000000000);

    // The order of these copies matters, since each one meets the names left by those before it.
    EXPECT_EQ(import_copy(dir / "a/IMG_0001.JPG", dest), CopyOutcome::copied(dest / "IMG_0001.JPG"));
    EXPECT_EQ(import_copy(dir / "a/IMG_0001.JPG", dest), CopyOutcome::already_present(dest / "IMG_0001.JPG"));
    EXPECT_EQ(import_copy(dir / "b/IMG_0001.JPG", dest), CopyOutcome::copied(dest / "IMG_0001-2.JPG"));
    // IMG_0001.JPG has the same 11 bytes in size but other content, and IMG_0001-2.JPG has 20
    // bytes, so neither is this photo and the next free number is 3.
    EXPECT_EQ(import_copy(dir / "c/IMG_0001.JPG", dest), CopyOutcome::copied(dest / "IMG_0001-3.JPG"));
    // The search for an existing copy goes on past the plain name to the numbered ones.
    EXPECT_EQ(import_copy(dir / "c/IMG_0001.JPG", dest), CopyOutcome::already_present(dest / "IMG_0001-3.JPG"));
    EXPECT_EQ(import_copy(dir / "b/IMG_0001.JPG", dest), CopyOutcome::already_present(dest / "IMG_0001-2.JPG"));
    EXPECT_EQ(import_copy(dir / "d/IMG_0001.JPG", dest), CopyOutcome::copied(dest / "IMG_0001-4.JPG"));
    EXPECT_EQ(import_copy(dir / "a/README", dest), CopyOutcome::copied(dest / "README"));
    // Without an extension the number goes at the very end.
    EXPECT_EQ(import_copy(dir / "b/README", dest), CopyOutcome::copied(dest / "README-2"));

    EXPECT_EQ(read_bytes(dest / "IMG_0001.JPG"), "first photo");
    EXPECT_EQ(read_bytes(dest / "IMG_0001-3.JPG"), "first PHOTO");
    EXPECT_EQ(fs::last_write_time(dest / "IMG_0001.JPG"), fs::last_write_time(dir / "a/IMG_0001.JPG"));
    EXPECT_EQ(names_in(dest), (std::vector<std::string>{"IMG_0001-2.JPG", "IMG_0001-3.JPG", "IMG_0001-4.JPG",
                                                        "IMG_0001.JPG", "README", "README-2"}));

    // A path that ends in a slash has an empty filename().
    const auto no_name = import_copy(dir / "a/", dest);
    ASSERT_FALSE(no_name);
    EXPECT_EQ(no_name.error().message(), "no file name");
    EXPECT_FALSE(import_copy(dir / "missing.JPG", dest));
}

TEST(ImportCopy, LinksAtTheDestinationAreNeverFollowedOrReplaced) {
    TempFolder dir;
    const fs::path dest = dir / "out";
    fs::create_directories(dest);
    touch(dir / "card/IMG_0001.JPG", "the photo");
    touch(dir / "card/IMG_0002.JPG", "another");
    touch(dir / "victim", "keep me");
    // A planted temporary link would send the copy into the victim.
    fs::create_symlink(dir / "victim", dest / ".IMG_0001.JPG.part");
    // A link standing at the name, even to a file of the same content, isn't the photo.
    fs::create_symlink(dir / "card/IMG_0002.JPG", dest / "IMG_0002.JPG");

    EXPECT_EQ(import_copy(dir / "card/IMG_0001.JPG", dest), CopyOutcome::copied(dest / "IMG_0001.JPG"));
    // The link takes up the name, so the photo gets the number 2 instead of being reported as
    // present.
    EXPECT_EQ(import_copy(dir / "card/IMG_0002.JPG", dest), CopyOutcome::copied(dest / "IMG_0002-2.JPG"));
    EXPECT_EQ(read_bytes(dir / "victim"), "keep me");
    EXPECT_EQ(read_bytes(dest / "IMG_0001.JPG"), "the photo");
    EXPECT_TRUE(fs::is_symlink(dest / "IMG_0002.JPG"));
    // The planted .IMG_0001.JPG.part is missing from this list: the copy has to clear it away, not
    // just avoid writing through it.
    EXPECT_EQ(names_in(dest), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002-2.JPG", "IMG_0002.JPG"}));
}

// A card's entry that is no file (a FIFO no one writes) is refused at once, and nothing is left.
TEST(ImportCopy, WhatIsNoFileIsRefusedWithoutWaiting) {
    TempFolder dir;
    const fs::path dest = dir / "out";
    fs::create_directories(dir / "card");
    ASSERT_EQ(::mkfifo((dir / "card/IMG_0003.JPG").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, so the copy runs on its own
    // thread, where the test can time it.
    auto copied = std::async(std::launch::async, [&] { return import_copy(dir / "card/IMG_0003.JPG", dest); });
    // A future from std::async waits for its thread when destroyed. FAIL alone would therefore
    // hang on leaving the test, and the FIFO is opened for writing first to release the copy.
    if (copied.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        (void)::open((dir / "card/IMG_0003.JPG").c_str(), O_WRONLY | O_NONBLOCK);  // lets the copy go
        FAIL() << "the FIFO was waited on";
    }
    const auto r = copied.get();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "not a regular file");
    // The refusal may come before or after the destination folder is created; both are accepted.
    EXPECT_TRUE(!fs::exists(dest) || fs::is_empty(dest));
}

// The disk filling up mid-copy, played by a file-size limit in a child process.
TEST(ImportCopy, ShortCopyLeavesNoPartialPhoto) {
    TempFolder dir;
    const fs::path dest = dir / "out";
    // About three times the 65536 bytes the child may write, so the copy must stop part-way.
    const std::string photo(200000, 'x');
    touch(dir / "card/IMG_0001.JPG", photo);

    // The failing write comes first because it expects an empty folder afterwards. The killed
    // child gets no chance to clean up and may leave its temporary file behind.
    for (const bool killed : {false, true}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit status, 0 for the expected failure and 1 for a
        // success. It leaves by _exit, which skips the destructors and exit handlers inherited
        // from the test process.
        if (child == 0) {
            const rlimit limit{65536, 65536};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // By default SIGXFSZ ends the process at the first write past the limit.
            if (!killed) std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
            const auto copied = import_copy(dir / "card/IMG_0001.JPG", dest);
            ::_exit(copied ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the short copy was reported as a success";
            EXPECT_TRUE(names_in(dest).empty());
        }
        EXPECT_FALSE(fs::exists(dest / "IMG_0001.JPG"));
    }
    // A temporary left by the killed copy is simply replaced by the next one.
    EXPECT_EQ(import_copy(dir / "card/IMG_0001.JPG", dest), CopyOutcome::copied(dest / "IMG_0001.JPG"));
    EXPECT_EQ(read_bytes(dest / "IMG_0001.JPG"), photo);
    EXPECT_EQ(names_in(dest), std::vector<std::string>{"IMG_0001.JPG"});
}

// The import action's steps over a whole card, twice: the second pass finds every photo present.
TEST(ImportCopy, CardIntoDayFoldersTwice) {
    TempFolder dir;
    const TimeZone utc("UTC0");
    const fs::path dest = dir / "Pictures";
    touch(dir / "card/DCIM/100CAM/IMG_0001.JPG", jpeg_dated("2024:05:17 14:03:22"));
    touch(dir / "card/DCIM/101CAM/IMG_0001.JPG", jpeg_dated("2024:05:17 18:00:00"));  // counter restarted: same size, other photo
    touch(dir / "card/DCIM/101CAM/IMG_0002.JPG", "no exif");
    // Five seconds before 1970, which must be dated 1970-01-01.
    set_mtime(dir / "card/DCIM/101CAM/IMG_0002.JPG", -5);

    const auto photos = scan_card(dir / "card", false);
    ASSERT_TRUE(photos);
    // Both passes must give the same paths. In the second, the photo from 101CAM has to pass over
    // the other IMG_0001.JPG and find itself as IMG_0001-2.JPG.
    for (const auto expected : {CopyOutcome::Kind::Copied, CopyOutcome::Kind::AlreadyPresent}) {
        std::vector<fs::path> placed;
        for (const auto& photo : *photos) {
            const auto outcome = import_copy(photo, dated_folder(dest, true, capture_date(photo)));
            ASSERT_TRUE(outcome) << outcome.error().full();
            EXPECT_EQ(outcome->kind, expected);
            placed.push_back(outcome->path);
        }
        EXPECT_EQ(placed, (std::vector<fs::path>{dest / "2024/2024-05-17/IMG_0001.JPG",
                                                 dest / "2024/2024-05-17/IMG_0001-2.JPG",
                                                 dest / "1970/1970-01-01/IMG_0002.JPG"}));
    }
}
