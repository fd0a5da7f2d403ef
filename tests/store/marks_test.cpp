// Ratings and flags kept like edits: shown at once with the photo's edit, waiting while the
// catalog can't take them (a full disk, a catalog another window holds, none yet), written
// once it can, kept at a quit and taken in by the next start, and counted as what they are.
#include "store/catalog/catalog.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/open_texts.hpp"
#include "store/thread/run.hpp"
#include "store/fingerprint.hpp"
#include "store/time.hpp"
#include "base/log.hpp"
#include "catalog_helpers.hpp"
#include "history_helpers.hpp"
#include "shown_ui.hpp"
#include "support/env_var.hpp"
#include "photo_helpers.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using store_test::Shown;
using namespace vantrel_store;
using test_support::EnvVar;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;

namespace marks_test {

Edit exposed(float ev) {
    Edit e;
    e.develop.exposure = ev;
    e.preset = std::string(2000, 'x');  // big edits fill a disk sooner
    return e;
}

std::vector<fs::path> make_photos(const fs::path& folder, int count) {
    return store_test::make_photos(folder, count, 3);
}
using store_test::rating;
using store_test::texts;

catalog::Marks flag(PhotoFlag f) {
    catalog::Marks m;
    m.flag = f;
    return m;
}

std::optional<catalog::Store> reopen(const fs::path& folder) {
    for (int k = 0; k < 1500; ++k) {
        if (auto opened = catalog::Catalog::open(folder)) return catalog::Store(std::move(*opened));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

FlushAck asked_before_quit(const EditStore& store) {
    std::promise<FlushAck> promise;
    auto answer = promise.get_future();
    EXPECT_TRUE(ask_waiting(store, [&promise](const FlushAck& ack) { promise.set_value(ack); }));
    return answer.get();
}

// What the catalog holds for each photo: "{exposure} {rating} {flag}", or "none".
std::vector<std::string> held(catalog::Store& store, const std::vector<fs::path>& photos) {
    std::vector<std::string> out;
    for (const auto& photo : photos) {
        auto edit = catalog::Catalog::load_edit(store, photo);
        if (!edit || !*edit) {
            out.push_back("none");
            continue;
        }
        out.push_back(fmt::format("{} {} {}", (*edit)->develop.exposure, (*edit)->rating, static_cast<int>((*edit)->flag)));
    }
    return out;
}

std::vector<std::string> expected(const std::vector<fs::path>& photos, float ev, int stars) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < photos.size(); ++p)
        out.push_back(fmt::format("{} {} {}", ev, stars, p % 2 == 0 ? 1 : 0));
    return out;
}

// A culling session on a full disk: every photo rated, every other one picked. The marks show
// at once with each photo's saved edit, wait, are counted apart from edits, and reach the
// catalog once there is room, its saved look untouched.
TEST(Marks, WaitOnAFullDiskAndAreWrittenOnceThereIsRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 24);
    Shown shown;
    auto store = thread::start(dir / "config", false, shown.ui());
    for (const auto& photo : photos) save_edit(*store, photo, exposed(0.5f));
    ASSERT_TRUE(flush(*store, 30));
    store_test::fill_up(dir / "config" / "filler");
    store_test::fill_slack(dir / "config" / "Catalog" / "edits.journal");

    // One by one as in the editor, then the whole selection at once as in the library.
    for (std::size_t p = 0; p < photos.size(); p += 2) save_marks(*store, {photos[p].string()}, flag(PhotoFlag::Pick));
    save_marks(*store, texts(photos), rating(3));
    EXPECT_FALSE(flush(*store, 30));
    for (std::size_t p = 0; p < photos.size(); ++p) {
        const auto shows = load_edit(*store, photos[p]);
        ASSERT_TRUE(shows) << photos[p];
        EXPECT_EQ(shows->rating, 3) << photos[p];
        EXPECT_EQ(shows->flag, p % 2 == 0 ? PhotoFlag::Pick : PhotoFlag::None) << photos[p];
        EXPECT_EQ(shows->develop.exposure, 0.5f) << photos[p];
    }
    const auto asked = asked_before_quit(*store);
    EXPECT_EQ(asked.waiting, 0u) << "marks aren't edits";
    EXPECT_EQ(asked.marks_waiting, photos.size());
    EXPECT_FALSE(shown.all().find("Couldn't save the ratings of 24 photos: ") == std::string::npos) << shown.all();

    fs::remove(dir / "config" / "filler");
    EXPECT_TRUE(flush(*store, 30)) << shown.all();
    store.reset();
    auto catalog = reopen(dir / "config" / "Catalog");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), expected(photos, 0.5f, 3));
}

// Marks set while the catalog can't be opened at all (another window holds it, or none can be
// made yet) are kept at the quit, with the photos shown with them meanwhile; the next start
// sets them on each photo's saved edit, never replacing it, and says how many it took in.
TEST(Marks, KeptAtAQuitWhileTheCatalogCantBeOpenedAndTakenInByTheNextStart) {
    enum class Why { held, none_yet };
    for (const Why why : {Why::held, Why::none_yet}) {
        SCOPED_TRACE(why == Why::held ? "held by another window" : "no catalog yet");
        store_test::TempFolder dir;
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photos = make_photos(dir / "photos", 6);
        const auto folder = dir / "config" / "Catalog";
        std::optional<catalog::Store> other;
        if (why == Why::held) {
            other.emplace(catalog::Catalog::open(folder).value());
            for (const auto& photo : photos) ASSERT_TRUE(catalog::Catalog::save_edit(*other, photo, exposed(0.5f)));
        } else {
            fs::create_directories(dir / "config");
            store_test::write_bytes(folder, "a file where the folder should be");
        }
        {
            auto store = thread::start(dir / "config", false, {});
            (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
            for (std::size_t p = 0; p < photos.size(); p += 2)
                save_marks(*store, {photos[p].string()}, flag(PhotoFlag::Pick));
            save_marks(*store, texts(photos), rating(4));
            for (const auto& photo : photos) {
                const auto shows = load_edit(*store, photo);
                ASSERT_TRUE(shows) << photo;
                EXPECT_EQ(shows->rating, 4) << photo;
            }
            const auto asked = asked_before_quit(*store);
            EXPECT_EQ(asked.waiting, 0u);
            EXPECT_EQ(asked.marks_waiting, photos.size());
            EXPECT_TRUE(asked.would_be_lost.empty());
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->rescued, photos.size());
            EXPECT_TRUE(quit->lost.empty());
        }
        other.reset();
        if (why == Why::none_yet) fs::remove(folder);
        Shown shown;
        {
            auto store = thread::start(dir / "config", false, shown.ui());
            ASSERT_TRUE(flush(*store, 30)) << shown.all();
            EXPECT_EQ(load_edit(*store, photos[0]).value().rating, 4);
        }
        const auto said = shown.all();
        EXPECT_NE(said.find("The ratings or flags of 6 photos that couldn't be saved when VANTReL last quit were kept "
                            "in "),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find(" edits that"), std::string::npos) << said;
        auto catalog = reopen(folder);
        ASSERT_TRUE(catalog);
        EXPECT_EQ(held(*catalog, photos), expected(photos, why == Why::held ? 0.5f : 0.0f, 4));
        EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

// Quit on a disk that is still full: the marks, kept in a rescue file, show at the next start
// on the same full disk and wait, with the user's new marks over them, until there is room;
// the start counts them as marks, and what the quit lost on disks full everywhere is said.
TEST(Marks, ARescuedMarkWaitsOnAStillFullDiskAndALossIsCountedAsMarks) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photos = make_photos(dir / "photos", 4);
    const auto filler = dir / "full" / "filler";
    {
        auto store = thread::start(dir / "full", false, {});
        for (const auto& photo : photos) save_edit(*store, photo, exposed(0.5f));
        ASSERT_TRUE(flush(*store, 30));
        store_test::fill_up(filler);
        store_test::fill_slack(dir / "full" / "Catalog" / "edits.journal");
        save_marks(*store, texts(photos), rating(2));
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->rescued, photos.size());
    }
    {
        Shown shown;
        auto store = thread::start(dir / "full", false, shown.ui());
        for (const auto& photo : photos) EXPECT_EQ(load_edit(*store, photo).value().rating, 2) << shown.all();
        for (std::size_t p = 0; p < photos.size(); p += 2) save_marks(*store, {photos[p].string()}, flag(PhotoFlag::Pick));
        EXPECT_EQ(load_edit(*store, photos[0]).value().flag, PhotoFlag::Pick);
        EXPECT_EQ(load_edit(*store, photos[0]).value().rating, 2);
        EXPECT_EQ(asked_before_quit(*store).marks_waiting, photos.size());
        const auto said = shown.all();
        EXPECT_NE(said.find("The ratings or flags of 4 photos that couldn't be saved when VANTReL last quit were kept "
                            "in "),
                  std::string::npos)
            << said;
        fs::remove(filler);
        EXPECT_TRUE(flush(*store, 30)) << shown.all();
    }
    {
        auto catalog = reopen(dir / "full" / "Catalog");
        ASSERT_TRUE(catalog);
        EXPECT_EQ(held(*catalog, photos), expected(photos, 0.5f, 2));
    }
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));

    // No disk takes them, the photo's own folder neither: the question names the photo, and the
    // next start says what was lost.
    store_test::write_bytes(dir / "not-a-folder", "x");
    const EnvVar no_data("XDG_DATA_HOME", (dir / "not-a-folder" / "data").string());
    const EnvVar nowhere("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    const auto on_the_full_disk = make_photos(dir / "full" / "photos", 1);
    {
        auto store = thread::start(dir / "full", true, {});
        ASSERT_TRUE(flush(*store, 30));
        store_test::fill_up(filler);
        store_test::fill_slack(dir / "full" / "Catalog" / "edits.journal");
        save_marks(*store, texts(on_the_full_disk), rating(5));
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.would_be_lost, std::vector<std::string>{"p000.jpg"});
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->lost, std::vector<std::string>{"p000.jpg"});
        EXPECT_EQ(quit->marks_lost, 1u);
    }
    fs::remove(filler);
    Shown shown;
    auto store = thread::start(dir / "full", false, shown.ui());
    ASSERT_TRUE(flush(*store, 30));
    const auto said = shown.all();
    EXPECT_NE(said.find("The rating or flag of 1 photo made before VANTReL last quit couldn't be saved or kept "
                        "anywhere: every disk was full."),
              std::string::npos)
        << said;
}

// A photo folder's file is the last place a quit can keep them: marks set on the saved edit the
// catalog shows go there as a whole edit, and the next start takes them in from there.
TEST(Marks, KeptInThePhotoFolderWhenNoOtherDiskHasRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    store_test::write_bytes(dir / "not-a-folder", "x");
    const EnvVar data_home("XDG_DATA_HOME", (dir / "not-a-folder" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    const auto photos = make_photos(dir / "photos", 2);
    {
        auto store = thread::start(dir / "full", true, {});
        for (const auto& photo : photos) save_edit(*store, photo, exposed(0.5f));
        ASSERT_TRUE(flush(*store, 30));
        store_test::fill_up(dir / "full" / "filler");
        save_marks(*store, texts(photos), rating(1));
        EXPECT_TRUE(asked_before_quit(*store).would_be_lost.empty());
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_TRUE(quit->lost.empty());
    }
    fs::remove(dir / "full" / "filler");
    Shown shown;
    {
        auto store = thread::start(dir / "full", true, shown.ui());
        ASSERT_TRUE(flush(*store, 30));
    }
    // Counted as what they are, though the folder's file holds them as whole edits.
    EXPECT_NE(shown.all().find("|The ratings or flags of 2 photos that couldn't be saved when VANTReL last quit were "
                               "kept in the photos' own folders ("),
              std::string::npos)
        << shown.all();
    auto catalog = reopen(dir / "full" / "Catalog");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), (std::vector<std::string>{"0.5 1 0", "0.5 1 0"}));
}

// A change of the photo made after its marks waited keeps them, and marks set while the saved
// edit couldn't be read go onto that edit, never replacing it.
TEST(Marks, AChangeAfterTheMarksKeepsThemAndBlindMarksGoOntoTheSavedEdit) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 2);
    const auto folder = dir / "Catalog";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    for (const auto& photo : photos) ASSERT_TRUE(catalog::Catalog::save_edit(*other, photo, exposed(0.5f)));
    auto store = thread::start(dir.path(), false, {});
    (void)asked_before_quit(*store);
    // Shown without its saved edit (the catalog is held): the change is blind.
    EXPECT_EQ(load_edit(*store, photos[0]), std::nullopt);
    save_marks(*store, {photos[0].string()}, rating(5));
    auto blind = load_edit(*store, photos[0]).value();
    EXPECT_EQ(blind.rating, 5);
    blind.develop.exposure = 2.0f;
    save_edit(*store, photos[0], blind);
    save_marks(*store, {photos[1].string()}, flag(PhotoFlag::Reject));
    // Served while the catalog is still held: the reject waits.
    EXPECT_EQ(load_edit(*store, photos[1]).value().flag, PhotoFlag::Reject);
    other.reset();
    // Read now: a change of the photo keeps the reject that waited.
    auto seen = load_edit(*store, photos[1]).value();
    EXPECT_EQ(seen.flag, PhotoFlag::Reject);
    seen.develop.exposure = 1.0f;
    seen.flag = PhotoFlag::None;  // as an editor that missed the mark would send it
    save_edit(*store, photos[1], seen);
    ASSERT_TRUE(flush(*store, 10));
    store.reset();
    auto catalog = reopen(folder);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), (std::vector<std::string>{"0.5 5 0", "1 0 2"}));
}

// A session killed while marks and edits wait (no quit keeps them): the copy made as they
// changed is taken in by the next start, and goes once everything is written.
TEST(Marks, AKillOnAFullDiskLosesNoneOfWhatWaits) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photos = make_photos(dir / "photos", 6);
    const auto filler = dir / "config" / "filler";
    {
        auto store = thread::start(dir / "config", false, {});
        ASSERT_TRUE(flush(*store, 30));
        store_test::fill_up(filler);
        for (std::size_t p = 0; p < photos.size(); p += 2) save_marks(*store, {photos[p].string()}, flag(PhotoFlag::Pick));
        save_marks(*store, texts(photos), rating(4));
        save_edit(*store, photos[5], exposed(1.5f));
        EXPECT_FALSE(flush(*store, 30));
        // Ended without its quit, as a kill ends it.
    }
    ASSERT_TRUE(reopen(dir / "config" / "Catalog"));
    fs::remove(filler);
    {
        Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        ASSERT_TRUE(flush(*store, 30)) << shown.all();
        EXPECT_NE(shown.all().find("1 edit and the ratings or flags of 5 photos that couldn't be saved"),
                  std::string::npos)
            << shown.all();
    }
    auto catalog = reopen(dir / "config" / "Catalog");
    ASSERT_TRUE(catalog);
    auto want = expected(photos, 0.0f, 4);
    want[5] = "1.5 4 0";
    EXPECT_EQ(held(*catalog, photos), want);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    EXPECT_TRUE(!fs::exists(dir / "data" / "vantrel" / "Rescued edits") ||
                fs::is_empty(dir / "data" / "vantrel" / "Rescued edits"));
}

// The copy made while an edit and a mark waited holds them when the quit finds every disk full:
// the question and the quit lose nothing, the copy stays, and the next start takes it in.
TEST(Marks, WhatTheCopyHoldsIsntLostAtAQuitOnDisksFullEverywhere) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "full" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    const auto photos = make_photos(dir / "full" / "photos", 2);
    const auto folder = dir / "full" / "config" / "Catalog";
    const auto copies = dir / "full" / "data" / "vantrel" / "Rescued edits";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    {
        auto store = thread::start(dir / "full" / "config", false, {});
        (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
        save_edit(*store, photos[0], exposed(1.5f));
        save_marks(*store, {photos[1].string()}, rating(4));
        // Made once the store has nothing more to do: it holds both photos then.
        const auto places = catalog::rescue_file::places_for(folder);
        const auto copied = [&] {
            for (const auto& file : catalog::rescue_file::find(places))
                if (auto entries = catalog::rescue_file::read(file, folder); entries && entries->size() == 2) return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!copied() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(copied());
        store_test::fill_up(dir / "full" / "filler");
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.waiting, 1u);
        EXPECT_EQ(asked.marks_waiting, 1u);
        EXPECT_TRUE(asked.would_be_lost.empty());
        ASSERT_EQ(asked.would_keep_in.size(), 1u);
        EXPECT_EQ(asked.would_keep_in[0].path, copies.string());
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_TRUE(quit->lost.empty());
        EXPECT_EQ(quit->marks_lost, 0u);
    }
    other.reset();
    fs::remove(dir / "full" / "filler");
    Shown shown;
    {
        auto store = thread::start(dir / "full" / "config", false, shown.ui());
        ASSERT_TRUE(flush(*store, 30)) << shown.all();
    }
    const auto said = shown.all();
    EXPECT_NE(said.find("1 edit and the rating or flag of 1 photo that couldn't be saved when VANTReL last quit were "
                        "kept in "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("lost"), std::string::npos) << said;
    auto catalog = reopen(folder);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), (std::vector<std::string>{"1.5 0 0", "0 4 0"}));
    EXPECT_TRUE(fs::is_empty(copies));
}

// Marks alone (no catalog shows the saved edit they go onto) have no place on disks full
// everywhere but the photo folders, whose files can't take them without that edit: the question
// names the photo, counts it as marks, and the quit's loss agrees.
TEST(Marks, MarksAloneThatNoPlaceTakesAreNamedBeforeTheQuit) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "full" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    const auto photos = make_photos(dir / "photos", 2);
    const auto folder = dir / "full" / "config" / "Catalog";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    auto store = thread::start(dir / "full" / "config", true, {});
    (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
    store_test::fill_up(dir / "full" / "filler");
    save_edit(*store, photos[0], exposed(1.5f));
    save_marks(*store, {photos[1].string()}, rating(4));
    const auto asked = asked_before_quit(*store);
    EXPECT_EQ(asked.would_be_lost, std::vector<std::string>{"p001.jpg"});
    EXPECT_EQ(asked.marks_would_be_lost, 1u);
    ASSERT_EQ(asked.would_keep_in.size(), 1u);
    EXPECT_TRUE(asked.would_keep_in[0].photo_folder);
    const auto quit = thread::flush_at_quit(store);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->lost, std::vector<std::string>{"p001.jpg"});
    EXPECT_EQ(quit->marks_lost, 1u);
}

TEST(Marks, RescueFileLinesKeepTheMarks) {
    store_test::TempFolder dir;
    const auto places = catalog::rescue_file::Places{dir / "Catalog", dir / "data", dir / "tmp"};
    catalog::rescue_file::Entry entry;
    entry.record = {"0123456789abcdef0123456789abcdef", "a.jpg", "/p/a.jpg", 7, ""};
    entry.marks = rating(3);
    entry.marks->flag = PhotoFlag::Reject;
    const auto kept = catalog::rescue_file::keep({entry}, places);
    ASSERT_EQ(kept.where.size(), 1u);
    const auto read = catalog::rescue_file::read(kept.where[0], dir / "Catalog").value();
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].marks);
    EXPECT_EQ(read[0].marks->rating, 3);
    EXPECT_EQ(read[0].marks->flag, PhotoFlag::Reject);
    EXPECT_TRUE(read[0].is_marks());
}

TEST(Marks, StartTextsCountMarksApartFromEdits) {
    using thread::Rescued;
    const auto said = [](const Rescued& rescued) {
        std::string out;
        for (const auto& p : thread::rescued_paragraphs(rescued)) out += p.heading + "|" + p.text + "\n";
        return out;
    };
    Rescued both;
    both.edits = 2;
    both.marks = 3;
    both.saved_files = {"/d/r.vrledits"};
    EXPECT_EQ(said(both), "Edits, ratings or flags saved from the last quit|2 edits and the ratings or flags of 3 photos that couldn't "
                          "be saved when VANTReL last quit were kept in /d/r.vrledits and are saved in the catalog "
                          "now.\n");
    Rescued waiting;
    waiting.marks_waiting = 1;
    waiting.files = {"/d/r.vrledits"};
    waiting.failure = "no space";
    EXPECT_EQ(said(waiting), "Ratings or flags kept from the last quit|The rating or flag of 1 photo that couldn't be saved when "
                             "VANTReL last quit was kept in /d/r.vrledits. The catalog can't take it yet (no space): "
                             "it shows, is saved as soon as there is room, and is kept again if VANTReL quits "
                             "before.\n");
    Rescued lost;
    lost.marks_lost = 2;
    lost.lost_names = {"a.jpg", "b.jpg"};
    EXPECT_EQ(said(lost), "Ratings or flags lost at the last quit|The ratings or flags of 2 photos made before VANTReL last quit "
                          "couldn't be saved or kept anywhere: every disk was full. a.jpg and b.jpg lack the rating or "
                          "flag set then.\n");
    Rescued unkeyed;
    unkeyed.unkeyed_names = {"a.jpg", "b.jpg"};
    unkeyed.unkeyed_marks = 1;
    EXPECT_NE(said(unkeyed).find("|1 edit and the rating or flag of 1 photo that couldn't be saved when VANTReL last "
                                 "quit were kept by their photos' paths alone, as the photos couldn't be read then "
                                 "(a.jpg and b.jpg)"),
              std::string::npos)
        << said(unkeyed);
}

// Each paragraph's heading names what it counts, by the counting rule of its text: edits,
// ratings or flags, both, or undo histories alone.
TEST(Marks, StartHeadingsNameWhatTheyCount) {
    using thread::Rescued;
    struct Case {
        const char* name;
        Rescued rescued;
        const char* heading;
    };
    const auto make = [](auto set) {
        Rescued r;
        r.files = r.saved_files = {"/d/r.vrledits"};
        r.failure = "no space";
        set(r);
        return r;
    };
    const std::vector<Case> cases{
        {"edits saved", make([](Rescued& r) { r.edits = 2; }), "Edits saved from the last quit"},
        {"marks saved", make([](Rescued& r) { r.marks = 40; }), "Ratings or flags saved from the last quit"},
        {"both saved", make([](Rescued& r) { r.edits = 1, r.marks = 39; }), "Edits, ratings or flags saved from the last quit"},
        {"marks waiting", make([](Rescued& r) { r.marks_waiting = 3; }), "Ratings or flags kept from the last quit"},
        {"both waiting", make([](Rescued& r) { r.waiting = 1, r.marks_waiting = 3; }),
         "Edits, ratings or flags kept from the last quit"},
        {"marks in photo folders", make([](Rescued& r) { r.marks_in_photo_folders = 2; }),
         "Ratings or flags kept from the last quit"},
        {"marks lost", make([](Rescued& r) { r.marks_lost = 2, r.lost_names = {"a.jpg", "b.jpg"}; }),
         "Ratings or flags lost at the last quit"},
        {"an edit lost", make([](Rescued& r) { r.lost = 1, r.lost_names = {"a.jpg"}; }), "Edits lost at the last quit"},
        {"histories lost", make([](Rescued& r) { r.histories_lost = 1; }), "Undo histories lost at the last quit"},
    };
    for (const auto& c : cases) {
        const auto paragraphs = thread::rescued_paragraphs(c.rescued);
        ASSERT_EQ(paragraphs.size(), 1u) << c.name;
        EXPECT_EQ(paragraphs[0].heading, c.heading) << c.name;
        auto report = thread::OpenReport{};
        report.rescued = c.rescued;
        EXPECT_EQ(thread::open_notice(report).value().title, c.heading) << c.name;
    }
}

// A rescued line whose edit text holds an edit beside its rating is an edit: only marks set on
// the saved edit as the catalog holds it count as marks.
TEST(Marks, ARescuedLineOfAnEditAndARatingCountsAsAnEdit) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photos = make_photos(dir / "photos", 2);
    const auto folder = dir / "config" / "Catalog";
    {
        auto catalog = catalog::Catalog::open(folder);
        ASSERT_TRUE(catalog);
        catalog::Store store(std::move(*catalog));
        ASSERT_TRUE(catalog::Catalog::save_edit(store, photos[1], exposed(0.5f)));
    }
    const auto entry_of = [&](const fs::path& photo, Edit edit) {
        catalog::rescue_file::Entry entry;
        edit.rating = 3;
        entry.record = catalog::Record{fingerprint::fingerprint_file(photo).value(), photo.filename().string(),
                                       photo.string(), now_ms() + 1000, edit.to_pretty_json().value()};
        entry.marks = rating(3);
        return entry;
    };
    // p000: an edit made with its rating; p001: a rating set on its saved edit.
    ASSERT_EQ(catalog::rescue_file::keep({entry_of(photos[0], exposed(1.2f)), entry_of(photos[1], exposed(0.5f))},
                                         catalog::rescue_file::places_for(folder))
                  .entries,
              2u);
    Shown shown;
    {
        auto store = thread::start(dir / "config", false, shown.ui());
        ASSERT_TRUE(flush(*store, 30)) << shown.all();
    }
    EXPECT_NE(shown.all().find("|1 edit and the rating or flag of 1 photo that couldn't be saved when VANTReL last "
                               "quit were kept in "),
              std::string::npos)
        << shown.all();
    auto catalog = reopen(folder);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), (std::vector<std::string>{"1.2 3 0", "0.5 3 0"}));
}

// What the store says of what waits, was kept or was lost names each photo's change as what it
// is, counts it once, and says a loss only of what really is lost.

bool wait_for(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(ChangeCount, NamesEachKindAsWhatItIs) {
    struct Case {
        catalog::ChangeCount count;
        std::string text;
        std::string noun;
    };
    for (const auto& c : std::vector<Case>{{{0, 0}, "nothing", "edit"},
                                           {{1, 0}, "1 edit", "edit"},
                                           {{0, 1}, "the rating or flag of 1 photo", "rating or flag"},
                                           {{3, 4}, "3 edits and the ratings or flags of 4 photos", "edit, rating or flag"},
                                           {{9999, 10000}, "9,999 edits and the ratings or flags of 10,000 photos",
                                            "edit, rating or flag"}}) {
        EXPECT_EQ(catalog::changes_text(c.count), c.text);
        EXPECT_EQ(catalog::change_noun(c.count), c.noun);
    }
    // Marks set while the photo's saved edit couldn't be read, beside no edit of their own (only
    // the photo's history waited with them), are marks; a blind edit is an edit.
    catalog::rescue_file::Entry entry;
    entry.record = {"0123456789abcdef0123456789abcdef", "a.jpg", "/p/a.jpg", 7, ""};
    entry.history = store_test::stored_history(2).json;
    entry.blind = true;
    EXPECT_EQ(catalog::kind_of(entry), catalog::ChangeKind::none);
    entry.marks = rating(2);
    EXPECT_EQ(catalog::kind_of(entry), catalog::ChangeKind::marks);
    entry.record.edit = exposed(1.0f).to_pretty_json().value();
    EXPECT_EQ(catalog::kind_of(entry), catalog::ChangeKind::edit);
}

// Ratings and flags set in the editor while another window holds the catalog: each photo opened
// there shows without its saved edit, and its history waits beside the marks. The quit keeps
// them and the next start takes them in; every text counts them as ratings or flags, the log too.
TEST(ToldCounts, MarksMadeInTheEditorOnAHeldCatalogAreNeverCalledEdits) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photos = make_photos(dir / "photos", 4);
    const auto folder = dir / "config" / "Catalog";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    for (const auto& photo : photos) ASSERT_TRUE(catalog::Catalog::save_edit(*other, photo, exposed(0.5f)));
    {
        auto store = thread::start(dir / "config", false, {});
        (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
        for (const auto& photo : photos) {
            (void)load_edit(*store, photo);  // shown without its saved edit
            save_history(*store, photo, store_test::stored_history(2));
            save_marks(*store, {photo.string()}, rating(1));
            save_marks(*store, {photo.string()}, flag(PhotoFlag::Pick));
        }
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.waiting, 0u);
        EXPECT_EQ(asked.marks_waiting, photos.size());
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_TRUE(quit->lost.empty());
    }
    other.reset();
    Shown shown;
    base::log::Capture log;
    {
        auto store = thread::start(dir / "config", false, shown.ui());
        ASSERT_TRUE(flush(*store, 30)) << shown.all();
    }
    const auto said = shown.all();
    EXPECT_NE(said.find("|The ratings or flags of 4 photos that couldn't be saved when VANTReL last quit were kept "
                        "in "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("edits that"), std::string::npos) << said;
    EXPECT_TRUE(log.contains("vantrel_store::thread",
                             ": the ratings or flags of 4 photos saved in the catalog, nothing waiting"));
    auto catalog = reopen(folder);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), std::vector<std::string>(4, "0.5 1 1"));
}

// The copy made while changes waited holds all of them; then every disk fills up and two photos
// are marked again. The quit loses only those two last changes and names them; the next start
// brings back what the copy held, says the two are back as they were earlier, and calls none of
// them both saved and lost.
TEST(ToldCounts, AQuitOnDisksFullEverywhereNamesOnlyTheChangesTheCopyLacks) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "full" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    const auto photos = make_photos(dir / "full" / "photos", 4);
    const auto folder = dir / "full" / "config" / "Catalog";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    {
        auto store = thread::start(dir / "full" / "config", false, {});
        (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
        save_edit(*store, photos[0], exposed(1.5f));
        save_marks(*store, {photos[1].string(), photos[2].string(), photos[3].string()}, rating(4));
        const auto places = catalog::rescue_file::places_for(folder);
        ASSERT_TRUE(wait_for([&] {
            for (const auto& file : catalog::rescue_file::find(places))
                if (auto entries = catalog::rescue_file::read(file, folder); entries && entries->size() == 4) return true;
            return false;
        }));
        store_test::fill_up(dir / "full" / "filler");
        save_marks(*store, {photos[2].string()}, rating(1));
        save_marks(*store, {photos[3].string()}, flag(PhotoFlag::Reject));
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.would_be_lost, (std::vector<std::string>{"p002.jpg", "p003.jpg"}));
        EXPECT_EQ(asked.marks_would_be_lost, 2u);
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->lost, (std::vector<std::string>{"p002.jpg", "p003.jpg"}));
        EXPECT_EQ(quit->marks_lost, 2u);
    }
    other.reset();
    fs::remove(dir / "full" / "filler");
    Shown shown;
    {
        auto store = thread::start(dir / "full" / "config", false, shown.ui());
        ASSERT_TRUE(flush(*store, 30)) << shown.all();
    }
    const auto said = shown.all();
    // Headed by what was lost, what was saved after it.
    EXPECT_NE(said.find("notice Ratings or flags lost at the last quit|"), std::string::npos) << said;
    EXPECT_NE(said.find("\n\n1 edit and the rating or flag of 1 photo that couldn't be saved when VANTReL last quit "
                        "were kept in "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The ratings or flags of 2 photos made before VANTReL last quit couldn't be saved or kept "
                        "anywhere: every disk was full. p002.jpg and p003.jpg lack the rating or flag set then. p002.jpg "
                        "and p003.jpg are back as they were earlier in that session, from a copy kept while their "
                        "changes waited."),
              std::string::npos)
        << said;
    auto catalog = reopen(folder);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(held(*catalog, photos), (std::vector<std::string>{"1.5 0 0", "0 4 0", "0 4 0", "0 4 0"}));
}

// The copy holds an edit and every photo's rating; then every disk fills, the edit's photo only
// gets its undo history (and its edit once more, unchanged, as a commit sends it) and two other
// photos are marked again. The edit isn't lost, the two marks are: the quit names those two
// alone, and the next start says the edit's photo lost only its latest undo steps.
TEST(ToldCounts, AQuitOnDisksFullEverywhereNamesNoPhotoWhoseChangeTheCopyHolds) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "full" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    const auto photos = make_photos(dir / "full" / "photos", 40);
    const auto folder = dir / "full" / "config" / "Catalog";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    {
        auto store = thread::start(dir / "full" / "config", false, {});
        (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
        auto edited = exposed(1.35f);
        save_edit(*store, photos[0], edited);
        save_history(*store, photos[0], store_test::stored_history(2));
        save_marks(*store, texts(photos), rating(4));
        const auto places = catalog::rescue_file::places_for(folder);
        ASSERT_TRUE(wait_for([&] {
            for (const auto& file : catalog::rescue_file::find(places))
                if (auto entries = catalog::rescue_file::read(file, folder); entries && entries->size() == 40) return true;
            return false;
        }));
        store_test::fill_up(dir / "full" / "filler");
        edited.rating = 4;
        save_edit(*store, photos[0], edited);
        save_history(*store, photos[0], store_test::stored_history(3));
        save_marks(*store, {photos[37].string()}, flag(PhotoFlag::Reject));
        save_marks(*store, {photos[38].string()}, rating(1));
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.would_be_lost, (std::vector<std::string>{"p037.jpg", "p038.jpg"}));
        EXPECT_EQ(asked.marks_would_be_lost, 2u);
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->lost, (std::vector<std::string>{"p037.jpg", "p038.jpg"}));
        EXPECT_EQ(quit->marks_lost, 2u);
    }
    other.reset();
    fs::remove(dir / "full" / "filler");
    Shown shown;
    {
        auto store = thread::start(dir / "full" / "config", false, shown.ui());
        ASSERT_TRUE(flush(*store, 30)) << shown.all();
    }
    const auto said = shown.all();
    EXPECT_NE(said.find("The ratings or flags of 2 photos made before VANTReL last quit couldn't be saved or kept "
                        "anywhere: every disk was full. p037.jpg and p038.jpg lack the rating or flag set then. "
                        "p037.jpg and p038.jpg are back as they were earlier in that session"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The undo history of 1 photo couldn't be kept when VANTReL last quit"), std::string::npos) << said;
    EXPECT_EQ(said.find("p000.jpg"), std::string::npos) << said;
    EXPECT_NE(said.find("notice Ratings or flags lost at the last quit|"), std::string::npos) << said;
    EXPECT_NE(said.find("\n\n1 edit and the ratings or flags of 37 photos that couldn't be saved when VANTReL last "
                        "quit were kept in "),
              std::string::npos)
        << said;
    auto catalog = reopen(folder);
    ASSERT_TRUE(catalog);
    const auto now = held(*catalog, photos);
    EXPECT_EQ(now[0], "1.35 4 0");
    EXPECT_EQ(now[37], "0 4 0");
    EXPECT_EQ(now[38], "0 4 0");
}

// On a full disk, settings pasted onto photos and the rating set on them after the paste wait:
// both are said in the status line, as they are without a paste.
TEST(ToldCounts, AFailedSaveAfterAPasteIsSaid) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photos = make_photos(dir / "photos", 3);
    Shown shown;
    auto store = thread::start(dir / "full", false, shown.ui());
    ASSERT_TRUE(flush(*store, 30));
    store_test::fill_up(dir / "full" / "filler");
    std::promise<void> pasted;
    catalog::PasteTools tools{[](Edit& target, const Edit& source) { target.develop.exposure = source.develop.exposure; },
                              nullptr};
    ASSERT_TRUE(store->send(StoreRequest{StoreRequest::Paste{
        photos, exposed(0.7f), tools, [&pasted](std::vector<std::pair<fs::path, base::Error>>) { pasted.set_value(); }}}));
    pasted.get_future().wait();
    std::vector<std::string> paths;
    for (const auto& photo : photos) paths.push_back(photo.string());
    save_marks(*store, paths, rating(3));
    (void)asked_before_quit(*store);
    const auto statuses = shown.take_statuses();
    const auto has = [&](std::string_view start) {
        return std::any_of(statuses.begin(), statuses.end(), [&](const auto& s) { return s.starts_with(start); });
    };
    EXPECT_TRUE(has("Couldn't save the pasted settings of 3 photos: ")) << shown.all();
    EXPECT_TRUE(has("Couldn't save the ratings of 3 photos: ")) << shown.all();
    fs::remove(dir / "full" / "filler");
    EXPECT_TRUE(flush(*store, 30));
    EXPECT_EQ(load_edit(*store, photos[1]).value().rating, 3);
}

}  // namespace marks_test

namespace marks_test {

// A change of marks that comes while edits are imported from another catalog is journaled while
// the import is still writing, not once it is done: a kill meanwhile loses none of it. The rows
// the import writes after it take it in too.
TEST(Marks, AChangeBehindAnImportIsJournaledWhileTheImportRuns) {
    store_test::TempFolder dir;
    const auto photos = make_photos(dir / "photos", 1000);
    const auto other = dir / "other";
    {
        auto catalog = catalog::Catalog::open(other).value();
        for (const auto& photo : photos) {
            auto text = exposed(0.5f).to_pretty_json();
            ASSERT_TRUE(text);
            ASSERT_TRUE(catalog.put(catalog::Record{fingerprint::fingerprint_file(photo).value(),
                                                    photo.filename().string(), photo.string(), now_ms() + 60'000,
                                                    *text}));
        }
    }
    auto store = thread::start(dir / "config", false, {});
    ASSERT_TRUE(store);
    for (const auto& photo : photos) (void)load_edit(*store, photo);
    std::promise<std::pair<bool, std::size_t>> found;
    store->send(StoreRequest{StoreRequest::Run{[&](std::optional<catalog::Store>& s) {
        if (!s) return found.set_value({false, 0});
        auto imported = s->catalog.import_edits(other / catalog::database_name);
        // What the journal holds once the import's last row is in, before the flag is served.
        std::ifstream journal(s->catalog.journal.path());
        const std::string text((std::istreambuf_iterator<char>(journal)), {});
        found.set_value({text.find("\"marks\":[[") != std::string::npos && text.find("\"reject\"") != std::string::npos,
                         imported ? imported->changed : 0});
    }}});
    ASSERT_TRUE(save_marks(*store, texts(photos), flag(PhotoFlag::Reject)));
    const auto [journaled, changed] = found.get_future().get();
    EXPECT_EQ(changed, photos.size());
    EXPECT_TRUE(journaled) << "the flag waited for the import to end";
    ASSERT_TRUE(flush(*store, 60));
    for (const auto& photo : photos) {
        const auto edit = load_edit(*store, photo);
        ASSERT_TRUE(edit) << photo;
        EXPECT_EQ(edit->flag, PhotoFlag::Reject) << photo;
        EXPECT_EQ(edit->develop.exposure, 0.5f) << photo;
    }
    (void)thread::flush_at_quit(store);
}

}  // namespace marks_test
