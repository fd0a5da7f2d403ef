// Browsing without a window: the folder's written form under cloud-drive locations, the view kept
// for the next photo, the eject prompt's reasons and texts, and the import's copy loop and texts
// on real folders.
#include "app/editor/eject/eject_rules.hpp"
#include "app/editor/importing/import_run.hpp"
#include "app/editor/navigation/rules.hpp"
#include "app/editor/view/view_geometry.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace vantrel::editor;
using vantrel::library::Location;
using test_support::TempFolder;
using test_support::write_bytes;

// The tree holds one real folder, real/Drive/Trip, reached by two links: Drive stands for the
// cloud location and other/trip-link leads into it from outside. A written form must name the
// photo's folder below the location as it is listed, not below the link's target.
TEST(WrittenForm, CloudLocationsKeepTheirOwnPath) {
    TempFolder root;
    fs::create_directories(root / "real/Drive/Trip");
    fs::create_directories(root / "other");
    fs::create_directory_symlink(root / "real/Drive", root / "Drive");   // the location as the user knows it
    fs::create_directory_symlink(root / "real/Drive/Trip", root / "other/trip-link");
    // The first place doesn't exist and can't be resolved; it stands before the one that matches,
    // so the search has to pass over it. The number 3 marks the cloud locations here, and
    // root/other with its 2 is not one.
    const std::vector<Location> places{{root / "nowhere", 3}, {root / "Drive", 3}, {root / "other", 2}};
    // Inside the location's own path: unchanged.
    EXPECT_EQ(navigation::written_form(root / "Drive/Trip", places), root / "Drive/Trip");
    // Through a link elsewhere: resolved only to match, then written under the location.
    EXPECT_EQ(navigation::written_form(root / "other/trip-link", places), root / "Drive/Trip");
    // The location's own target, with nothing left below it. The result must carry no trailing
    // separator, since a path compares by its components and "Drive/" has an empty one more than
    // "Drive".
    EXPECT_EQ(navigation::written_form(root / "real/Drive", places), root / "Drive");
    // No cloud location holds it: unchanged, not resolved.
    EXPECT_EQ(navigation::written_form(root / "other/./", places), root / "other/./");
    // Nothing exists at this path, so there is no real folder to match with a location; it comes
    // back as written and no error is raised.
    EXPECT_EQ(navigation::written_form(root / "missing/x", places), root / "missing/x");
}

// CARD2 begins with the same letters as CARD but is another component, so a comparison of plain
// strings would wrongly put its photo on the card. The USB entry does hold its photo, yet with the
// number 6 it doesn't count as a card.
TEST(CardOf, ComponentWise) {
    const std::vector<Location> places{{"/media/CARD", 5}, {"/media/USB", 6}};
    EXPECT_EQ(navigation::card_of("/media/CARD/DCIM/a.jpg", places), fs::path("/media/CARD"));
    EXPECT_FALSE(navigation::card_of("/media/CARD2/a.jpg", places));
    EXPECT_FALSE(navigation::card_of("/media/USB/a.jpg", places));
}

// The viewport is the canvas width and height, then the strips covered at its right and bottom.
// Here 1000 - 200 leaves 800 across, while 800 - 900 would wrap round in unsigned arithmetic and
// is held at 1. With a pan of 100 and a zoom of 2 image pixels per canvas pixel, centre_x is (100
// + 800) / 4000 = 0.225, and centre_y is (50 + 1) / 2000 = 0.0255.
TEST(KeepView, OnlyWhenZoomedInTheEditor) {
    const std::array<float, 2> pan{100, 50};
    const std::array<std::uint32_t, 4> viewport{1000, 800, 200, 900};
    const auto image = std::pair<std::uint32_t, std::uint32_t>{4000, 2000};
    const auto keep = navigation::keep_view_of(true, false, image, pan, 2.0f, viewport);
    ASSERT_TRUE(keep);
    // Visible 800 × 1 (the covered strip is taller than the canvas).
    EXPECT_FLOAT_EQ(keep->centre_x, (100 + 2.0f * 800 * 0.5f) / 4000);
    EXPECT_FLOAT_EQ(keep->centre_y, (50 + 2.0f * 1 * 0.5f) / 2000);
    EXPECT_EQ(keep->width, 4000u);
    EXPECT_FLOAT_EQ(keep->zoom, 2.0f);
    // These three calls each change one input of the accepted call: the first flag, the second
    // flag, the image size. One of them is enough for no view to be kept.
    EXPECT_FALSE(navigation::keep_view_of(false, false, image, pan, 2, viewport));
    EXPECT_FALSE(navigation::keep_view_of(true, true, image, pan, 2, viewport));
    EXPECT_FALSE(navigation::keep_view_of(true, false, std::nullopt, pan, 2, viewport));
}

// Stepping through photos of one size at 100 %: the kept view is the view, step after step; a
// view size taken with the covered strips on one side only moved the photo by half of them at
// every step.
TEST(KeepView, TheCarriedViewHoldsStepAfterStep) {
    // The uncovered part is 1360 - 324 = 1036 by 800 - 88 = 712. At a pan of 40, 20 its centre
    // lies at (40 + 518) / 1200 = 0.465 and (20 + 356) / 800 = 0.47. Going back, 0.465 * 1200 -
    // 518 gives 40 again. With the whole canvas on the way back it would be 558 - 680 = -122, off
    // by 162, half of the covered 324.
    const std::array<std::uint32_t, 4> viewport{1360, 800, 324, 88};
    const auto image = std::pair<std::uint32_t, std::uint32_t>{1200, 800};
    const Bounds photo{0, 0, 1200, 800};
    std::array<float, 2> pan{40, 20};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        const auto keep = navigation::keep_view_of(true, false, image, pan, 1, viewport);
        ASSERT_TRUE(keep);
        // The next photo has the same size and its bounds cover it whole, so nothing but the two
        // conversions can move the origin.
        const auto [x, y] = view::carried_origin({keep->centre_x, keep->centre_y, keep->width, keep->height, keep->zoom},
                                                 1200, 800, photo, {1360, 800, 324, 88});
        EXPECT_NEAR(x, 40, 1e-3);
        EXPECT_NEAR(y, 20, 1e-3);
        // The result is the next step's pan, so an error in either conversion adds up instead of
        // being hidden by a fresh start.
        pan = {x, y};
    }
}

// One reason for each kind of use, in a fixed order: the open photo, the import, the export. For
// the export it is enough that one of the batch's paths lies on the volume; the one under /home/u
// is passed over. The import's source is the volume's root itself, which counts as being on it.
TEST(EjectPrompt, ReasonsLabelsAndTexts) {
    eject::VolumeUsers users;
    users.open_photo = "/media/CARD/DCIM/a.jpg";
    users.importing = true;
    users.import_source = "/media/CARD";
    users.exporting = true;
    users.batch_paths = {"/home/u/a.jpg", "/media/CARD/out"};
    EXPECT_EQ(eject::reasons(users, "/media/CARD"),
              (std::vector<std::string>{"a photo from it is open in the editor", "photos are being imported from it",
                                        "photos are being exported from or to it"}));
    // The volume is matched by whole path components here too, so CARD2 doesn't pick up what uses
    // CARD.
    EXPECT_TRUE(eject::reasons(users, "/media/CARD2").empty());
    users.exporting = false;  // paths of a batch that ended don't count
    EXPECT_EQ(eject::reasons(users, "/media/CARD").size(), 2u);

    EXPECT_EQ(eject::volume_label("/media/u/EOS_DIGITAL"), "EOS_DIGITAL");
    // With a trailing separator the path's own last component is empty, so the label has to come
    // from the one before it. The root in the next check has no name at all and is shown as its
    // path.
    EXPECT_EQ(eject::volume_label("/media/u/CARD/"), "CARD");
    EXPECT_EQ(eject::volume_label("/"), "/");
    // A file name on Linux is plain bytes and 0xff can't occur in UTF-8. It is replaced by U+FFFD,
    // the three bytes ef bf bd, so that the label can be shown as text.
    EXPECT_EQ(eject::volume_label("/media/bad\xff"), "bad\xef\xbf\xbd");
    EXPECT_EQ(eject::prompt_title("CARD"), "Eject CARD?");
    EXPECT_EQ(eject::prompt_message("CARD", {"a", "b"}), "CARD is in use:\n· a\n· b\n\nEjecting it ends that first.");
    // With no known reason there is nothing to list, and the message turns into a general warning
    // about other programs.
    EXPECT_EQ(eject::prompt_message("USB", {}),
              "Make sure nothing else is using USB: other apps, or copies still being written. Ejecting it while it's in "
              "use can lose data.");
}

// The dialog's name of the destination: the last component, whatever separators end the path.
// What the desktop's eject command says when it fails is said in the program's words: the
// failures it knows by what they mean, any other with the command's message, never bare.
TEST(EjectPrompt, AFailedEjectIsSaidInTheProgramsWords) {
    // The raw error of the eject command and the sentence made of it; name marks the case in a
    // failure's output.
    struct Case {
        const char* name;
        const char* error;
        const char* said;
    };
    // The two busy errors share no more than their ending, so the match is on words within the
    // message and not on the whole of it. For unknown errors the "gio: " and the path in front are
    // cut off and the rest is kept. A full stop is added where the message has none: the
    // unsupported operation ends with its own, the other session's drive gets one. "In use" alone
    // isn't taken for busy, as the last case shows.
    const Case cases[] = {
        {"not mounted any more", "gio: /media/u/CARD: Containing mount for file /media/u/CARD not found",
         "CARD isn't mounted any more: it may have been taken out already."},
        {"busy", "gio: file:///media/u/CARD: Error unmounting block device 8:17: GDBus.Error:org.freedesktop.UDisks2."
                 "Error.DeviceBusy: Error unmounting /dev/sdb1: target is busy",
         "Another program is still using CARD: close it, then eject CARD again."},
        {"busy, in other words", "device is busy", "Another program is still using CARD: close it, then eject CARD again."},
        {"not allowed", "gio: file:///media/u/CARD: GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain: Not "
                        "authorized to perform operation",
         "The system doesn't let VANTReL eject CARD."},
        {"nothing said", "the system refused (exit status 2)", "The system refused to eject CARD (exit status 2)."},
        {"no command", "No such file or directory",
         "VANTReL couldn't run the desktop's eject command (gio): No such file or directory."},
        {"anything else", "gio: file:///media/u/CARD: Error ejecting /dev/sdb: Operation not supported.",
         "The system couldn't eject CARD: Error ejecting /dev/sdb: Operation not supported."},
        {"anything else, no path", "gio: The drive is in use by another session",
         "The system couldn't eject CARD: The drive is in use by another session."},
    };
    for (const Case& c : cases) EXPECT_EQ(eject::failure_text("CARD", c.error), c.said) << c.name;
}

// Separators at the end and a last "." are passed over, so the four spellings of /media/photos
// give one name. "/media/.." leads back to the root, and neither the root nor an empty path has a
// last component: their name is empty, unlike the volume label, which falls back to the path.
TEST(ImportTexts, TheDestinationsNameIsItsLastComponent) {
    const std::pair<const char*, const char*> cases[] = {
        {"/media/photos/", "photos"}, {"/media/photos", "photos"}, {"/media/photos//", "photos"},
        {"/media/photos/.", "photos"}, {"photos/", "photos"},     {"/", ""},
        {"/media/..", ""},             {"", ""},
    };
    for (const auto& [folder, name] : cases) EXPECT_EQ(importing::destination_name(folder), fs::path(name)) << folder;
}

TEST(ImportTexts, CountsPluralsAndMessages) {
    EXPECT_EQ(importing::photos_text(1), "1 photo");
    EXPECT_EQ(importing::photos_text(1500), "1,500 photos");
    EXPECT_EQ(importing::photos_text(0), "0 photos");
    // The index counts from 0 and the text from 1: index 2 is the third photo.
    EXPECT_EQ(importing::progress_text(2, 1200), "3 of 1,200");
    importing::Imported done;
    done.copied = 1;
    // The time is in whole seconds and not cut off: 2600 ms is told as 3 s. Below a second, as
    // with 300 ms further down, words replace a "0 s".
    EXPECT_EQ(importing::finish_message(done, "/home/u/Pictures", std::chrono::milliseconds(2600)),
              "Imported 1 photo to /home/u/Pictures in 3 s");
    EXPECT_EQ(importing::finish_message(done, "/home/u/Pictures", std::chrono::milliseconds(300)),
              "Imported 1 photo to /home/u/Pictures in under a second");
    done.copied = 1500;
    EXPECT_EQ(importing::finish_message(done, "/home/u/Pictures", std::chrono::seconds(83)),
              "Imported 1,500 photos to /home/u/Pictures in 83 s");
    done.copied = 1;
    done.copied = 2;
    done.already_there = 3;
    done.stopped = true;
    // A stopped import has a sentence of its own without the folder or the time, so the empty
    // duration passed here doesn't show. The photos that were there before are counted apart from
    // the copied ones.
    EXPECT_EQ(importing::finish_message(done, "/x", {}), "Import stopped: 2 photos copied (3 already there)");
    // The deepest folder above all the files: the days differ at the last folder, so 2024 is what
    // they share. A single file gives its own folder, and no files give no value rather than an
    // empty path.
    EXPECT_EQ(importing::common_folder({"/p/2024/2024-05-01/a.jpg", "/p/2024/2024-05-02/b.jpg", "/p/2024/2024-05-02/c.jpg"}),
              fs::path("/p/2024"));
    EXPECT_EQ(importing::common_folder({"/p/a.jpg"}), fs::path("/p"));
    EXPECT_FALSE(importing::common_folder({}));
}

// After an import the library opens a folder that shows the photos: the one folder they share,
// else the newest day's (the year or destination above the day folders holds none of them).
TEST(BrowseRules, TheFolderShownAfterAnImportHoldsItsPhotos) {
    // Builds an outcome from the two fields the cases vary; the counts and the stop keep their
    // defaults.
    const auto imported = [](std::vector<fs::path> files, std::optional<fs::path> newest) {
        importing::Imported done;
        done.files = std::move(files);
        done.newest_folder = std::move(newest);
        return done;
    };
    // The files of the third case lie in three days and the newest is not the last of them, so the
    // answer has to come from newest_folder and not from the list's end. Without a newest day, as
    // in the Undated case, the first file's folder is shown. No files give no folder.
    const struct {
        importing::Imported done;
        std::optional<fs::path> shown;
    } cases[] = {
        {imported({"/p/a.jpg", "/p/b.jpg"}, fs::path("/p")), fs::path("/p")},
        {imported({"/p/2024/2024-05-01/a.jpg", "/p/2024/2024-05-01/b.jpg"}, fs::path("/p/2024/2024-05-01")),
         fs::path("/p/2024/2024-05-01")},
        {imported({"/p/2024/2024-05-01/a.jpg", "/p/2024/2024-05-03/b.jpg", "/p/2024/2024-05-02/c.jpg"},
                  fs::path("/p/2024/2024-05-03")),
         fs::path("/p/2024/2024-05-03")},
        {imported({"/p/2023/2023-12-31/a.jpg", "/p/2024/2024-01-01/b.jpg"}, fs::path("/p/2024/2024-01-01")),
         fs::path("/p/2024/2024-01-01")},
        {imported({"/p/Undated/a.jpg", "/p/2024/2024-01-01/b.jpg"}, std::nullopt), fs::path("/p/Undated")},
        {imported({}, std::nullopt), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(importing::folder_to_show(c.done), c.shown) << c.done.files.size();
}

// The folders the sidebar opens under the common one: each once, in the order the photos first
// reach it, however the photos of a day follow each other or their paths are spelled.
TEST(BrowseRules, EachFolderBelowTheCommonOneOpensOnce) {
    // The walk goes from a photo's folder up to the common one and adds what isn't there yet, so a
    // day comes before its year. In the first case a.jpg adds 2023-12-31 and 2023, b.jpg adds
    // 2024-01-01 and 2024, c.jpg and d.jpg add nothing, and e.jpg adds its day alone because 2024
    // is in already. Photos right in the common folder add nothing.
    const struct {
        std::vector<fs::path> files;
        fs::path common;
        std::vector<fs::path> opened;
    } cases[] = {
        {{"/p/2023/2023-12-31/a.jpg", "/p/2024/2024-01-01/b.jpg", "/p/2024/2024-01-01/c.jpg", "/p/2023/2023-12-31/d.jpg",
          "/p/2024/2024-01-02/e.jpg"},
         "/p",
         {"/p/2023/2023-12-31", "/p/2023", "/p/2024/2024-01-01", "/p/2024", "/p/2024/2024-01-02"}},
        {{"/p/a.jpg", "/p/b.jpg"}, "/p", {}},
        {{"/p/2024/2024-01-01/a.jpg", "/p//2024/2024-01-01/b.jpg", "/p/2024/./2024-01-01/c.jpg"},
         "/p",
         {"/p/2024/2024-01-01", "/p/2024"}},
        {{"/p/Undated/a.jpg", "/p/2024/2024-01-01/b.jpg", "/p/Undated/c.jpg"}, "/p", {"/p/Undated", "/p/2024/2024-01-01", "/p/2024"}},
    };
    // The first file names the case in a failure, so a case without files can't be added to this
    // table as it stands.
    for (const auto& c : cases) EXPECT_EQ(importing::folders_down_to(c.files, c.common), c.opened) << c.files.front();

    // A card of 2,000 photos over 1,093 days of three years: 3 year folders and every day.
    std::vector<fs::path> many;
    // The day grows by 0 or 1 from one photo to the next, because 1093 is less than 2000, so no
    // day is skipped. It ends at 1999 * 1093 / 2000 = 1092. Dividing by 365 then gives 0 to 2, the
    // years 2022 to 2024.
    for (int i = 0; i < 2000; ++i) {
        const int day = i * 1093 / 2000;
        many.push_back(fs::path("/p") / std::to_string(2022 + day / 365) / fmt::format("d{:04}", day) / fmt::format("{}.jpg", i));
    }
    const auto opened = importing::folders_down_to(many, "/p");
    EXPECT_EQ(opened.size(), 3u + 1093u);
    // The count alone could hide a folder listed twice next to one left out; the set shows that no
    // two are equal.
    EXPECT_EQ(std::set<fs::path>(opened.begin(), opened.end()).size(), opened.size());
}

// A card with five photos in two camera folders and one video, and an empty destination beside it.
// The tests change a copy of job, run it and look at both the outcome and the disk. The root is
// declared first because the two paths are built from it.
struct ImportRun : ::testing::Test {
    TempFolder root;  // one per test
    fs::path card = root / "card", destination = root / "destination";
    ImportRun() {
        fs::create_directories(destination);
        fs::create_directories(card / "DCIM/100TEST");
        fs::create_directories(card / "DCIM/101TEST");
        // The bytes name the camera folder and the file, so no two photos are alike and a test can
        // write the same content again at the destination.
        for (const char* name : {"100TEST/A.JPG", "100TEST/B.JPG", "101TEST/C.JPG", "101TEST/D.JPG", "101TEST/E.JPG"})
            write_bytes(card / "DCIM" / name, std::string("photo ") + name);
        write_bytes(card / "DCIM/101TEST/M.MOV", "video");
    }
    // The plain job: no photos are named, which means the whole card, and by_date is off, so the
    // copies lie side by side in the destination.
    importing::ImportJob job() const {
        importing::ImportJob j;
        j.card = card;
        j.destination = destination;
        j.by_date = false;
        return j;
    }
};

TEST_F(ImportRun, CopiesNewFilesAndCountsThoseAlreadyThere) {
    // These must equal what the fixture wrote on the card, camera folder included: C.JPG comes
    // from 101TEST, the other two from 100TEST. They stand for an earlier import of the same
    // photos.
    for (const char* name : {"A.JPG", "B.JPG", "C.JPG"})
        write_bytes(destination / name, std::string("photo ") + (name[0] == 'C' ? "101TEST/" : "100TEST/") + name);
    std::vector<std::size_t> seen;
    // The progress call comes for the files that are already there as well, with an index from 0
    // and the same total throughout.
    const auto outcome = importing::run(job(), [&](std::size_t i, std::size_t n) {
        EXPECT_EQ(n, 5u);
        seen.push_back(i);
    });
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->copied, 2u);
    EXPECT_EQ(outcome.result->already_there, 3u);
    // The list names the photos at the destination whether they were copied now or found there: 2
    // + 3. The folder to show is worked out from this list.
    EXPECT_EQ(outcome.result->files.size(), 5u);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(fs::exists(destination / "E.JPG"));
    // An import of the whole card takes photos and leaves the video; a video has to be chosen by
    // name, as the next test does.
    EXPECT_FALSE(fs::exists(destination / "M.MOV"));
    EXPECT_EQ(importing::finish_message(*outcome.result, "/d", {}),
              "Imported 2 photos to /d in under a second (3 already there)");
}

TEST_F(ImportRun, StopsBeforeTheNextFileAndTakesOnlyTheSelection) {
    auto stopping = job();
    // The call for index 1 comes before that file is copied, and the flag is looked at before the
    // next one. Files 0 and 1 are therefore done when the run ends, which makes two.
    const auto outcome = importing::run(stopping, [&](std::size_t i, std::size_t) {
        if (i == 1) stopping.stop->store(true);  // the file in hand is still copied
    });
    ASSERT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.result->stopped);
    EXPECT_EQ(outcome.result->copied, 2u);

    // This folder doesn't exist yet; the run creates it together with the year and day folders.
    const auto elsewhere = root / "elsewhere";
    auto selected = job();
    selected.destination = elsewhere;
    selected.by_date = true;
    // The video is put first and from the later camera folder, so the checks on files[0] show that
    // the order of the choice is kept.
    selected.photos = std::vector<fs::path>{card / "DCIM/101TEST/M.MOV", card / "DCIM/100TEST/B.JPG"};
    // An empty progress function is accepted.
    const auto picked = importing::run(selected, {});
    ASSERT_TRUE(picked.result);
    EXPECT_EQ(picked.result->failures, std::vector<std::string>{});
    EXPECT_EQ(picked.result->copied, 2u);
    // Day folders from the files' times; the video came along.
    ASSERT_EQ(picked.result->files.size(), 2u);
    EXPECT_EQ(picked.result->files[0].filename(), "M.MOV");
    // Three steps up from the copy: its day folder, the year, then the destination.
    EXPECT_EQ(picked.result->files[0].parent_path().parent_path().parent_path(), elsewhere);

    // A card that can't be read gives no result at all, unlike a single file that can't be, which
    // is listed while the run goes on.
    auto missing = job();
    missing.card = card / "nothing";
    EXPECT_FALSE(importing::run(missing, {}).result);
}

// What can't be opened (an empty photo, a FIFO, a socket, links to a device, a FIFO or nothing)
// is counted with the card's photos, as its grid and panel count it, but left out of the copy and
// named with the reason, by its camera folder: never copied, never a failure. Chosen photos go
// through the same rule.
TEST_F(ImportRun, LeavesOutWhatCantBeOpenedAndSaysWhy) {
    write_bytes(card / "DCIM/100TEST/EMPTY.JPG", "");
    int socket_fd = -1;
    // It adds five entries with photo names that aren't regular files. A plain open of a FIFO for
    // reading blocks until someone writes to it, so the kind has to be looked at before any open,
    // or this test would hang. The socket's descriptor is kept and closed at the end.
    test_support::make_special_files(card / "DCIM/101TEST", socket_fd);
    std::size_t total = 0;
    const auto outcome = importing::run(job(), [&](std::size_t, std::size_t n) { total = n; });
    ASSERT_TRUE(outcome.result);
    const auto& done = *outcome.result;
    // Five ordinary photos, the empty one and the five special entries. Files left out still count
    // in the progress total, so the count reaches its end.
    EXPECT_EQ(total, 5u + 1u + 5u) << "every photo the grid shows is gone through";
    EXPECT_EQ(done.copied, 5u);
    EXPECT_EQ(done.failures, std::vector<std::string>{});
    // In order of camera folder and then name, with the reason after a colon. Links are judged by
    // what they lead to: one to a device is refused like the device, one to nothing like a missing
    // regular file.
    EXPECT_EQ(done.left_out, (std::vector<std::string>{"100TEST/EMPTY.JPG: the file is empty",
                                                        "101TEST/dangling.jpg: not a regular file",
                                                        "101TEST/fifo.jpg: not a regular file",
                                                        "101TEST/link-to-fifo.jpg: not a regular file",
                                                        "101TEST/link-to-zero.jpg: not a regular file",
                                                        "101TEST/socket.jpg: not a regular file"}));
    EXPECT_FALSE(fs::exists(destination / "EMPTY.JPG"));
    EXPECT_FALSE(fs::exists(destination / "fifo.jpg"));
    EXPECT_EQ(importing::finish_message(done, "/d", {}), "Imported 5 photos to /d in under a second; 6 left out: they can't be opened");

    // The user's choice: the same rule, the same words.
    auto chosen = job();
    chosen.destination = root / "chosen";
    // The list mixes two that are left out with one good photo at the end, so being left out
    // mustn't stop the copying.
    chosen.photos = std::vector<fs::path>{card / "DCIM/100TEST/EMPTY.JPG", card / "DCIM/101TEST/fifo.jpg", card / "DCIM/100TEST/A.JPG"};
    const auto picked = importing::run(chosen, {});
    ASSERT_TRUE(picked.result);
    EXPECT_EQ(picked.result->copied, 1u);
    EXPECT_EQ(picked.result->failures, std::vector<std::string>{});
    EXPECT_EQ(picked.result->left_out,
              (std::vector<std::string>{"100TEST/EMPTY.JPG: the file is empty", "101TEST/fifo.jpg: not a regular file"}));
    // One photo was copied and none of the others may leave a file behind, so the first entry of
    // the listing is the copy.
    EXPECT_EQ(fs::directory_iterator(root / "chosen")->path().filename(), "A.JPG");
    ::close(socket_fd);
}

// The end's words and notice by what was left out and what failed.
TEST(ImportTexts, WhatWasLeftOutAndWhatFailed) {
    using Notice = std::optional<std::pair<std::string, std::string>>;
    // Two more than the ten lines a notice shows, so the cut and its "and 2 more" come into play.
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back(fmt::format("100TEST/{:02}.jpg: not a regular file", i));
    // Failures take the notice's title; what was left out takes it only when nothing failed, and
    // otherwise follows as a paragraph with a heading of its own. With neither there is no notice.
    // The message tells how many were left out but says nothing of failures, which is why the
    // fourth case reads like the first.
    const struct {
        std::vector<std::string> failures, left_out;
        std::string message;
        Notice notice;
    } cases[] = {
        {{}, {}, "Imported 2 photos to /d in under a second", std::nullopt},
        {{}, {"100TEST/E.JPG: the file is empty"}, "Imported 2 photos to /d in under a second; 1 left out: it can't be opened",
         std::pair{std::string("1 photo left out"), std::string("100TEST/E.JPG: the file is empty")}},
        {{}, twelve, "Imported 2 photos to /d in under a second; 12 left out: they can't be opened",
         std::pair{std::string("12 photos left out"),
                   fmt::format("{}\nand 2 more", fmt::join(std::vector(twelve.begin(), twelve.begin() + 10), "\n"))}},
        {{"C.JPG: gone"}, {}, "Imported 2 photos to /d in under a second", std::pair{std::string("1 photo couldn't be imported"), std::string("C.JPG: gone")}},
        {{"C.JPG: gone", "D.JPG: gone"}, {"100TEST/E.JPG: the file is empty"},
         "Imported 2 photos to /d in under a second; 1 left out: it can't be opened",
         std::pair{std::string("2 photos couldn't be imported"),
                   std::string("C.JPG: gone\nD.JPG: gone\n\n1 photo left out:\n100TEST/E.JPG: the file is empty")}},
    };
    for (const auto& c : cases) {
        importing::Imported done;
        done.copied = 2;
        done.failures = c.failures;
        done.left_out = c.left_out;
        EXPECT_EQ(importing::finish_message(done, "/d", {}), c.message);
        EXPECT_EQ(importing::unimported_notice(done), c.notice) << c.message;
    }
}

// Into day folders, the newest photo's day is kept whatever its place on the card; an undated
// photo counts as older than any day.
TEST_F(ImportRun, TheNewestDayIsTheLatestCaptureNotTheLastFile) {
    // Midday keeps the local day clear of its edges. Months count from 0, so 4 is May, and -1
    // leaves it to mktime whether summer time applies. The result is turned into the file clock,
    // which last_write_time takes.
    const auto noon = [](int day) {
        std::tm t{};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 4;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&t)));
    };
    // The newest day, the 19th, belongs to the second of five photos, so neither the first nor the
    // last file gives the right answer.
    const std::pair<const char*, int> days[] = {{"100TEST/A.JPG", 17}, {"100TEST/B.JPG", 19}, {"101TEST/C.JPG", 18},
                                                {"101TEST/D.JPG", 17}, {"101TEST/E.JPG", 18}};
    // Set before the run: the contents are plain text without a capture date, so the file's time
    // is what decides the day.
    for (const auto& [name, day] : days) fs::last_write_time(card / "DCIM" / name, noon(day));
    auto dated = job();
    dated.by_date = true;
    const auto outcome = importing::run(dated, {});
    ASSERT_TRUE(outcome.result);
    ASSERT_EQ(outcome.result->files.size(), 5u);
    EXPECT_EQ(outcome.result->newest_folder, destination / "2024" / "2024-05-19");
    EXPECT_EQ(importing::folder_to_show(*outcome.result), destination / "2024" / "2024-05-19");
    // Found on the import thread, for the end to use as they are.
    EXPECT_EQ(outcome.result->shown_folder, destination / "2024" / "2024-05-19");
    const fs::path year = destination / "2024";
    // Days in the order the photos reach them, 17, 19, 18, and not sorted. The year is missing
    // because all five photos lie below it: it is the common folder here, and the list holds what
    // is under that.
    EXPECT_EQ(outcome.result->opened_folders,
              (std::vector<fs::path>{year / "2024-05-17", year / "2024-05-19", year / "2024-05-18"}));

    auto plain = job();
    plain.destination = root / "plain";
    fs::create_directories(plain.destination);
    const auto flat = importing::run(plain, {});
    ASSERT_TRUE(flat.result);
    EXPECT_EQ(importing::folder_to_show(*flat.result), plain.destination);
    EXPECT_EQ(flat.result->shown_folder, plain.destination);
    // All photos lie in the shown folder itself, so there is nothing below it to open.
    EXPECT_EQ(flat.result->opened_folders, std::vector<fs::path>{});
}

TEST_F(ImportRun, AFailedCopyIsListedAndTheRestGoOn) {
    auto j = job();
    // The missing file stands in the middle, so the second copy shows that the run went past it.
    j.photos = std::vector<fs::path>{card / "DCIM/100TEST/A.JPG", card / "DCIM/100TEST/GONE.JPG", card / "DCIM/100TEST/B.JPG"};
    const auto outcome = importing::run(j, {});
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->copied, 2u);
    ASSERT_EQ(outcome.result->failures.size(), 1u);
    // A file that isn't there is a failure, not one left out, and is named by its file name alone,
    // without the camera folder.
    EXPECT_TRUE(outcome.result->failures[0].starts_with("GONE.JPG: ")) << outcome.result->failures[0];
}

}  // namespace
