// Starts on a disk that is still full: what the last quit kept, what a photo folder holds and
// what the user changes meanwhile all show, wait, and reach the catalog once there is room.
#include "store/catalog/catalog.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "catalog_helpers.hpp"
#include "history_helpers.hpp"
#include "shown_ui.hpp"
#include "store/fingerprint.hpp"
#include "store/folder_file.hpp"
#include "store/time.hpp"
#include "support/deadline.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using store_test::Shown;
using namespace vantrel_store;
using test_support::EnvVar;
using vantrel_core::edit::Edit;

namespace still_full {

Edit exposed(float ev, std::uint8_t rating = 0) {
    Edit e;
    e.develop.exposure = ev;
    e.rating = rating;
    e.preset = std::string(2000, 'x');  // big edits fill a disk sooner
    return e;
}

std::vector<fs::path> make_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("p{}.jpg", p));
        store_test::write_bytes(photos.back(), fmt::format("pixels {}", p));
    }
    return photos;
}

std::optional<catalog::Store> reopen(const fs::path& folder) {
    for (int k = 0; k < 1500; ++k) {
        if (auto opened = catalog::Catalog::open(folder)) return catalog::Store(std::move(*opened));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// Rescue files and copies; the room kept for a quit's note holds none of the edits.
std::size_t files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        n += it->is_regular_file() && it->path().filename().string().find("note-room-") == std::string::npos ? 1 : 0;
    return n;
}

bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + test_support::stretched(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

float saved_exposure(catalog::Store& store, const fs::path& photo) {
    auto edit = catalog::Catalog::load_edit(store, photo);
    return edit && *edit ? (*edit)->develop.exposure : -100.0f;
}

FlushAck asked_before_quit(const EditStore& store) {
    std::promise<FlushAck> promise;
    auto answer = promise.get_future();
    EXPECT_TRUE(ask_waiting(store, [&promise](const FlushAck& ack) { promise.set_value(ack); }));
    return answer.get();
}

// A quit on a full disk keeps the last edits in a rescue file; the next start finds the disk
// still full (no room at all, or room for a part of them). The rescued edits show, the user
// rates every other photo from what is shown, room comes back, and a third start has all of it.
TEST(StillFullDisk, RescuedEditsShowWaitAndAreWrittenOnceThereIsRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    for (const std::uint64_t leave : {std::uint64_t{0}, std::uint64_t{300'000}}) {
        SCOPED_TRACE(fmt::format("{} bytes free at the second start", leave));
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "config", "size=4m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photos = make_photos(dir / "photos", 40);
        const auto filler = dir / "config" / "filler";
        {
            auto store = thread::start(dir / "config", false, {});
            for (const auto& photo : photos) save_edit(*store, photo, exposed(0.5f));
            ASSERT_TRUE(flush(*store, 30));
            store_test::fill_up(filler);
            for (const auto& photo : photos) save_edit(*store, photo, exposed(1.5f));
            EXPECT_FALSE(flush(*store, 30));
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            ASSERT_EQ(quit->rescued, photos.size());
        }
        fs::remove(filler);
        {
            auto wait_free = reopen(dir / "config" / "Catalog");
            ASSERT_TRUE(wait_free);
        }
        store_test::fill_leaving(filler, leave);
        {
            Shown shown;
            auto store = thread::start(dir / "config", false, shown.ui());
            for (std::size_t p = 0; p < photos.size(); ++p) {
                const auto edit = load_edit(*store, photos[p]);
                ASSERT_TRUE(edit) << photos[p];
                EXPECT_EQ(edit->develop.exposure, 1.5f) << photos[p] << "\n" << shown.all();
                if (p % 2 == 0) {
                    auto rated = *edit;
                    rated.rating = 3;
                    save_edit(*store, photos[p], rated);
                }
            }
            (void)flush(*store, 30);
            fs::remove(filler);
            EXPECT_TRUE(flush(*store, 30)) << shown.all();
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->waiting, 0u);
        }
        auto store = reopen(dir / "config" / "Catalog");
        ASSERT_TRUE(store);
        long lost = 0;
        for (std::size_t p = 0; p < photos.size(); ++p) {
            auto edit = catalog::Catalog::load_edit(*store, photos[p]);
            if (!edit || !*edit || (*edit)->develop.exposure != 1.5f || (*edit)->rating != (p % 2 == 0 ? 3 : 0)) ++lost;
        }
        EXPECT_EQ(lost, 0);
        // Everything is in the catalog: no rescue file is left.
        EXPECT_EQ(files_in(dir / "data"), 0u);
        EXPECT_EQ(files_in(dir / "tmp"), 0u);
    }
}

// A photo folder's edit newer than the catalog's shows though the full disk refuses it, and is
// written into the catalog once there is room; a photo whose file goes while its save waits is
// saved under the fingerprint it had.
TEST(StillFullDisk, FolderEditsAndEditsOfGonePhotosWaitForRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 2);
    const auto& in_folder = photos[0];
    const auto& taken_out = photos[1];
    {
        std::optional<catalog::Store> slot(catalog::Catalog::open(dir / "config" / "Catalog").value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, in_folder, exposed(0.5f)));
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, taken_out, exposed(0.5f)));
    }
    // Another computer's newer edit, in the folder's own file.
    const catalog::Record newer{catalog::Catalog::open(dir / "config" / "Catalog")->fingerprint_of(in_folder).value(),
                                "p0.jpg", in_folder.string(), now_ms() + 60'000,
                                exposed(2.5f).to_compact_json()};
    ASSERT_TRUE(folder_file::FolderFile::merge_records(dir / "photos", {newer}));
    const auto filler = dir / "config" / "filler";
    Shown shown;
    auto store = thread::start(dir / "config", false, shown.ui());
    ASSERT_TRUE(flush(*store, 10));
    store_test::fill_up(filler);
    EXPECT_EQ(load_edit(*store, in_folder).value().develop.exposure, 2.5f) << shown.all();
    save_edit(*store, taken_out, exposed(1.5f));
    EXPECT_FALSE(flush(*store, 10));
    EXPECT_EQ(asked_before_quit(*store).waiting, 2u);
    const auto pixels = store_test::read_bytes(taken_out);
    fs::remove(taken_out);
    EXPECT_FALSE(flush(*store, 10)) << "the file is gone, its key isn't";
    fs::remove(filler);
    EXPECT_TRUE(flush(*store, 10)) << shown.all();
    store.reset();
    auto reopened = reopen(dir / "config" / "Catalog");
    ASSERT_TRUE(reopened);
    const auto stored = reopened->catalog.get(newer.fingerprint).value().value();
    EXPECT_EQ(stored.updated_at, newer.updated_at);
    // The card goes back in: the photo is the same by its content.
    store_test::write_bytes(taken_out, pixels);
    EXPECT_EQ(catalog::Catalog::load_edit(*reopened, taken_out).value().value().develop.exposure, 1.5f);
}

// A history that waits for its photo (kept at the last quit, or the user's own) when the photo's
// folder file brings a newer edit that the full disk refuses too: both wait, and the history and
// its rescue file go only once both are in the catalog.
TEST(StillFullDisk, AWaitingHistoryStaysWithAFolderEditThatWaits) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    for (const bool rescued : {true, false}) {
        SCOPED_TRACE(rescued ? "a history kept at the last quit" : "the user's history");
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "config", "size=2m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photo = make_photos(dir / "photos", 1).at(0);
        const auto folder = dir / "config" / "Catalog";
        std::string key;
        {
            std::optional<catalog::Store> slot(catalog::Catalog::open(folder).value());
            ASSERT_TRUE(catalog::Catalog::save_edit(*slot, photo, exposed(0.5f)));
            key = slot->catalog.fingerprint_of(photo).value();
        }
        const auto history = store_test::stored_history(4);
        if (rescued) {
            const catalog::rescue_file::Entry kept{catalog::Record{key, "p0.jpg", photo.string(), now_ms(), ""},
                                                   history.json, now_ms(), false};
            ASSERT_EQ(catalog::rescue_file::keep({kept}, catalog::rescue_file::places_for(folder)).entries, 1u);
        }
        const catalog::Record newer{key, "p0.jpg", photo.string(), now_ms() + 60'000, exposed(2.5f).to_compact_json()};
        ASSERT_TRUE(folder_file::FolderFile::merge_records(dir / "photos", {newer}));
        const auto filler = dir / "config" / "filler";
        store_test::fill_up(filler);
        Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        if (!rescued) save_history(*store, photo, history);
        EXPECT_EQ(load_edit(*store, photo).value().develop.exposure, 2.5f) << shown.all();
        (void)flush(*store, 10);
        // The rescue file, or the copy made of the user's history for a kill.
        EXPECT_TRUE(spin_until([&] { return files_in(dir / "data") + files_in(dir / "tmp") == 1u; })) << shown.all();
        fs::remove(filler);
        EXPECT_TRUE(flush(*store, 10)) << shown.all();
        store.reset();
        auto reopened = reopen(folder);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->catalog.get(key).value().value().updated_at, newer.updated_at);
        const auto stored = reopened->catalog.load_history(key).value();
        ASSERT_TRUE(stored) << shown.all();
        // Its steps, the folder's edit perhaps after them as a change made elsewhere.
        const auto steps = vantrel_core::edit::EditHistory::from_json(stored->json).value().steps();
        ASSERT_GE(steps.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(steps[i].edit.develop.exposure, static_cast<float>(i));
        EXPECT_EQ(files_in(dir / "data") + files_in(dir / "tmp"), 0u);
    }
}

// The user's history joins the photo folder's newer edit that waits beside a rescued history: the
// copy made for a kill holds it, though the rescued history's file is still there, so a kill
// loses none of its steps.
TEST(StillFullDisk, AKillKeepsTheUsersHistoryThatJoinedAFolderEdit) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photos = make_photos(dir / "photos", 2);
    const auto& photo = photos[0];
    const auto folder = dir / "config" / "Catalog";
    const auto places = catalog::rescue_file::places_for(folder);
    std::string key;
    {
        std::optional<catalog::Store> slot(catalog::Catalog::open(folder).value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, photo, exposed(0.5f)));
        key = slot->catalog.fingerprint_of(photo).value();
    }
    const catalog::rescue_file::Entry kept{catalog::Record{key, "p0.jpg", photo.string(), now_ms(), ""},
                                           store_test::stored_history(4).json, now_ms(), false};
    ASSERT_EQ(catalog::rescue_file::keep({kept}, places).entries, 1u);
    const catalog::Record newer{key, "p0.jpg", photo.string(), now_ms() + 60'000, exposed(2.5f).to_compact_json()};
    ASSERT_TRUE(folder_file::FolderFile::merge_records(dir / "photos", {newer}));
    const auto filler = dir / "config" / "filler";
    store_test::fill_up(filler);
    {
        Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        save_history(*store, photo, store_test::stored_history(6));
        EXPECT_EQ(load_edit(*store, photo).value().develop.exposure, 2.5f) << shown.all();
        // A change of another photo's makes the copy again.
        save_edit(*store, photos[1], exposed(1.5f));
        EXPECT_FALSE(flush(*store, 10));
        const auto copied = [&] {
            for (const auto& file : catalog::rescue_file::find(places))
                if (auto entries = catalog::rescue_file::read(file, folder))
                    for (const auto& entry : *entries)
                        if (entry.record.path == photos[1].string()) return true;
            return false;
        };
        ASSERT_TRUE(spin_until(copied)) << shown.all();
        // Ended without its quit, as a kill ends it.
    }
    ASSERT_TRUE(reopen(folder));
    fs::remove(filler);
    {
        Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        EXPECT_TRUE(flush(*store, 10)) << shown.all();
    }
    auto reopened = reopen(folder);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->catalog.get(key).value().value().updated_at, newer.updated_at);
    const auto stored = reopened->catalog.load_history(key).value();
    ASSERT_TRUE(stored);
    const auto steps = vantrel_core::edit::EditHistory::from_json(stored->json).value().steps();
    ASSERT_GE(steps.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(steps[i].edit.develop.exposure, static_cast<float>(i));
    EXPECT_EQ(saved_exposure(*reopened, photos[1]), 1.5f);
    EXPECT_EQ(files_in(dir / "data") + files_in(dir / "tmp"), 0u);
}

// An edit that no catalog could key at a quit (another window held it, and the photo's file was
// gone or couldn't be read) is kept under its path, never dropped: the next start writes it
// under the photo's key once the file can be read again or the catalog knows the path, and says
// so while it waits.
TEST(UnkeyedEdits, AreKeptUnderTheirPathAndSavedOnceThePhotoIsKnown) {
    struct Case {
        const char* name;
        bool gone_before_save;  // else taken out between the save and the quit
        bool catalog_knows_path;
        bool back_at_next_start;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"the card taken out after the save", false, false, true},
             {"gone before its save, its path known to the catalog", true, true, false},
             {"gone before its save, unknown, back later", true, false, false},
         }) {
        SCOPED_TRACE(c.name);
        store_test::TempFolder dir;
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photo = make_photos(dir / "card", 1).at(0);
        const auto pixels = store_test::read_bytes(photo);
        const auto key = fingerprint::fingerprint_file(photo).value();
        std::optional<catalog::Store> other(catalog::Catalog::open(dir / "Catalog").value());
        if (c.catalog_knows_path) {
            ASSERT_TRUE(other->catalog.fingerprint_of(photo));
        }
        {
            auto store = thread::start(dir.path(), false, {});
            (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
            if (c.gone_before_save) fs::remove(photo);
            save_edit(*store, photo, exposed(1.5f));
            EXPECT_EQ(load_edit(*store, photo).value().develop.exposure, 1.5f);
            fs::remove(photo);
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->rescued, 1u);
            EXPECT_TRUE(quit->lost.empty());
            EXPECT_EQ(quit->saves_lost, 0u);
        }
        other.reset();
        if (c.back_at_next_start) store_test::write_bytes(photo, pixels);
        Shown shown;
        auto store = thread::start(dir.path(), false, shown.ui());
        const bool waits = !c.back_at_next_start && !c.catalog_knows_path;
        EXPECT_EQ(flush(*store, 10), !waits);
        EXPECT_EQ(shown.all().find("kept by its photo's path alone") != std::string::npos, waits) << shown.all();
        if (waits) {
            EXPECT_EQ(files_in(dir / "data"), 1u);
            store_test::write_bytes(photo, pixels);
            EXPECT_TRUE(spin_until([&] { return files_in(dir / "data") == 0; })) << shown.all();
        }
        EXPECT_EQ(load_edit(*store, photo).value().develop.exposure, 1.5f) << shown.all();
        store.reset();
        auto reopened = reopen(dir / "Catalog");
        ASSERT_TRUE(reopened);
        const auto row = reopened->catalog.get(key).value();
        ASSERT_TRUE(row) << shown.all();
        EXPECT_EQ(Edit::from_json(row->edit).value().develop.exposure, 1.5f);
        EXPECT_FALSE(reopened->catalog.get("").value()) << "nothing is written under no key";
        EXPECT_EQ(files_in(dir / "data") + files_in(dir / "tmp"), 0u);
    }
}

// A rescue file the start can't read is said, with what it means; the file is left alone.
TEST(UnreadableRescueFile, IsSaidAndLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto folder = dir / "Catalog";
    const catalog::rescue_file::Entry kept{
        catalog::Record{"k", "p0.jpg", (dir / "p0.jpg").string(), now_ms(), exposed(1.5f).to_pretty_json().value()},
        std::nullopt, 0, false};
    ASSERT_EQ(catalog::rescue_file::keep({kept}, catalog::rescue_file::places_for(folder)).entries, 1u);
    const auto file = catalog::rescue_file::find(catalog::rescue_file::places_for(folder)).at(0);
    ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(flush(*store, 10));
    const auto said = shown.all();
    EXPECT_NE(said.find("notice Kept edits can't be read|The edits that VANTReL kept in " + file.string() +
                        " at an earlier quit can't be read (not a rescue file of this user's), so they don't show and "
                        "aren't in the catalog. The file is left as it is"),
              std::string::npos)
        << said;
    EXPECT_TRUE(fs::exists(file));
}

// A folder of a test's own for the data and temporary folders that rescue files go to.
struct RescueHome {
    store_test::TempFolder dir;
    EnvVar data_home{"XDG_DATA_HOME", (dir / "data").string()};
    EnvVar temporary{"TMPDIR", (dir / "tmp").string()};
    fs::path folder = dir / "Catalog";
    RescueHome() { fs::create_directories(dir / "tmp"); }
};

// Edits of the photos p0…p2 in `dir` as a quit keeps them, under the keys k0…k2.
std::vector<catalog::rescue_file::Entry> three_rescued(const fs::path& dir) {
    std::vector<catalog::rescue_file::Entry> kept;
    for (int i = 0; i < 3; ++i)
        kept.push_back({catalog::Record{fmt::format("k{}", i), fmt::format("p{}.jpg", i),
                                        (dir / fmt::format("p{}.jpg", i)).string(), now_ms(),
                                        exposed(1.5f).to_pretty_json().value()},
                        std::nullopt, 0, false});
    return kept;
}

// A rescue file with a damaged line: the rest is saved, the loss said once (also when a catalog
// held at the start opens later and takes the file in), and the file set aside where no start
// reads it again.
TEST(DamagedRescueFile, TheRestIsSavedAndTheLossSaidOnce) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the catalog held at the start" : "the catalog free");
        store_test::TempFolder dir;
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto folder = dir / "Catalog";
        const auto places = catalog::rescue_file::places_for(folder);
        auto kept = three_rescued(dir.path());
        ASSERT_EQ(catalog::rescue_file::keep(kept, places).entries, 3u);
        const auto file = catalog::rescue_file::find(places).at(0);
        auto bytes = store_test::read_bytes(file);
        const auto second = bytes.find('\n') + 30;
        bytes[second] = bytes[second] == 'x' ? 'y' : 'x';
        store_test::write_bytes(file, bytes);
        std::optional<catalog::Store> other;
        if (held) other.emplace(catalog::Catalog::open(folder).value());
        {
            Shown shown;
            auto store = thread::start(dir.path(), false, shown.ui());
            if (held) {
                (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
                other.reset();
                (void)load_edit(*store, dir / "p0.jpg");  // opens it for writing
            }
            ASSERT_TRUE(flush(*store, 10));
            const auto said = shown.all();
            const std::string damaged = "1 line of the file where VANTReL kept edits at an earlier quit is damaged or "
                                        "written by a version this one can't read, so the edits, ratings or flags it "
                                        "held aren't taken in (those of p1.jpg); the rest of the file is. The file is "
                                        "kept as " + file.string() + ".damaged.";
            const auto at = said.find(damaged);
            EXPECT_NE(at, std::string::npos) << said;
            EXPECT_EQ(said.find(damaged, at + 1), std::string::npos) << said;
            EXPECT_NE(said.find(held ? "2 edits kept at the last quit are saved now"
                                     : "2 edits that couldn't be saved when VANTReL last quit were kept"),
                      std::string::npos)
                << said;
        }
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
        {
            auto reopened = reopen(folder);
            ASSERT_TRUE(reopened);
            EXPECT_TRUE(reopened->catalog.get("k0").value());
            EXPECT_FALSE(reopened->catalog.get("k1").value());
            EXPECT_TRUE(reopened->catalog.get("k2").value());
        }
        Shown again;
        auto store = thread::start(dir.path(), false, again.ui());
        ASSERT_TRUE(flush(*store, 10));
        EXPECT_EQ(again.all().find("damaged"), std::string::npos) << again.all();
    }
}

// A rescue file is removed only once every line of it is in the catalog. One with a line that
// can't be taken in (damaged, or an edit this version can't read, as a later version may write
// it) has the rest taken in and is set aside under the first free name, which the notice gives;
// when no name is free it stays where it is, and the notice says so. One that holds a line of
// another catalog is left for that catalog.
TEST(DamagedRescueFile, IsNeverRemovedAndSaidWhereItIsKept) {
    struct Case {
        const char* what;
        bool unreadable_edit;  // else a damaged line
        int names_taken;       // of "….damaged", "….damaged-2"…, by folders
        const char* kept_as;   // the ending of the name it is kept under
    };
    for (const Case c : {Case{"an edit that can't be read", true, 0, ".damaged"},
                         Case{"a damaged line, its name taken by a folder", false, 1, ".damaged-2"},
                         Case{"a damaged line, no name free", false, 100, ""}}) {
        SCOPED_TRACE(c.what);
        const RescueHome home;
        const auto& dir = home.dir;
        const auto& folder = home.folder;
        const auto places = catalog::rescue_file::places_for(folder);
        auto kept = three_rescued(dir.path());
        if (c.unreadable_edit) kept[1].record.edit = R"({"rating": 1e308, "develop": {"exposure": NaN}})";
        ASSERT_EQ(catalog::rescue_file::keep(kept, places).entries, 3u);
        const auto file = catalog::rescue_file::find(places).at(0);
        auto bytes = store_test::read_bytes(file);
        if (!c.unreadable_edit) {
            const auto second = bytes.find('\n') + 30;
            bytes[second] = bytes[second] == 'x' ? 'y' : 'x';
            store_test::write_bytes(file, bytes);
        }
        for (int n = 1; n <= c.names_taken; ++n)
            fs::create_directories(file.string() + (n == 1 ? std::string(".damaged") : fmt::format(".damaged-{}", n)));
        const auto kept_as = file.string() + c.kept_as;
        {
            Shown shown;
            auto store = thread::start(dir.path(), false, shown.ui());
            ASSERT_TRUE(flush(*store, 10));
            const auto said = shown.all();
            EXPECT_NE(said.find("1 line of the file where VANTReL kept edits at an earlier quit is damaged"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("The file is kept as " + kept_as + "."), std::string::npos) << said;
            EXPECT_NE(said.find("2 edits that couldn't be saved when VANTReL last quit were kept"), std::string::npos)
                << said;
            if (c.names_taken == 100) {
                EXPECT_NE(said.find("status The rescue file " + file.string() +
                                    " with damaged lines couldn't be set aside (100 earlier damaged copies have its "
                                    "name): it is kept as it is"),
                          std::string::npos)
                    << said;
            }
        }
        // Every byte of it kept, under the name said.
        ASSERT_TRUE(fs::is_regular_file(kept_as));
        EXPECT_EQ(store_test::read_bytes(kept_as), bytes);
        if (kept_as != file.string()) {
            EXPECT_FALSE(fs::exists(file));
        }
        auto reopened = reopen(folder);
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(reopened->catalog.get("k0").value());
        EXPECT_FALSE(reopened->catalog.get("k1").value());
        EXPECT_TRUE(reopened->catalog.get("k2").value());
    }
}

TEST(RescueFileOfTwoCatalogs, IsLeftForTheOther) {
    const RescueHome home;
    const auto& dir = home.dir;
    const auto& folder = home.folder;
    const catalog::rescue_file::Entry entry{
        catalog::Record{"k", "p0.jpg", (dir / "p0.jpg").string(), now_ms(), exposed(1.5f).to_pretty_json().value()},
        std::nullopt, 0, false};
    ASSERT_EQ(catalog::rescue_file::keep({entry}, catalog::rescue_file::places_for(folder)).entries, 1u);
    const auto ours = catalog::rescue_file::find(catalog::rescue_file::places_for(folder)).at(0);
    const auto other_places = catalog::rescue_file::places_for(dir / "Other");
    ASSERT_EQ(catalog::rescue_file::keep({entry}, other_places).entries, 1u);
    const auto theirs = catalog::rescue_file::find(other_places).at(0);
    const auto both = store_test::read_bytes(ours) + store_test::read_bytes(theirs);
    store_test::write_bytes(ours, both);
    fs::remove(theirs);
    {
        Shown shown;
        auto store = thread::start(dir.path(), false, shown.ui());
        ASSERT_TRUE(flush(*store, 10));
    }
    EXPECT_EQ(store_test::read_bytes(ours), both);
    auto reopened = reopen(folder);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->catalog.get("k").value());
}

// A photo's edits in two rescue files (two quits on a full disk) count once in what the start
// says: the count is the photos whose edits the catalog holds now.
TEST(RescuedEdits, ArePhotosCountedOnce) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto folder = dir / "Catalog";
    const auto photos = make_photos(dir / "photos", 4);
    const auto places = catalog::rescue_file::places_for(folder);
    const auto entry_of = [&](const fs::path& photo, float ev, std::int64_t at) {
        return catalog::rescue_file::Entry{
            catalog::Record{fingerprint::fingerprint_file(photo).value(), photo.filename().string(), photo.string(), at,
                            exposed(ev).to_pretty_json().value()},
            store_test::stored_history(2).json, at, false};
    };
    const auto t = now_ms();
    std::vector<catalog::rescue_file::Entry> first, second;
    for (const auto& photo : photos) first.push_back(entry_of(photo, 1.0f, t));
    // The second quit kept the unchanged ones again as they were, and two changed since.
    second = first;
    second[0] = entry_of(photos[0], 2.0f, t + 10);
    second[1] = entry_of(photos[1], 2.0f, t + 10);
    ASSERT_EQ(catalog::rescue_file::keep(first, places).entries, 4u);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the files are named by the millisecond
    ASSERT_EQ(catalog::rescue_file::keep(second, places).entries, 4u);
    const auto files = catalog::rescue_file::find(places);
    ASSERT_EQ(files.size(), 2u);
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(flush(*store, 10));
    EXPECT_NE(shown.all().find("4 edits that couldn't be saved when VANTReL last quit were kept in"), std::string::npos)
        << shown.all();
    // Both files gave edits the catalog took: both are named.
    for (const auto& file : files) EXPECT_NE(shown.all().find(file.string()), std::string::npos) << shown.all();
    store.reset();
    auto reopened = reopen(folder);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->catalog.all_records().value().size(), 4u);
    EXPECT_EQ(saved_exposure(*reopened, photos[0]), 2.0f);
}

// A save whose journal line went in though the database refused its row isn't lost at a quit
// that can keep it nowhere else: the next open replays it, and nothing counts it lost.
TEST(JournaledEdits, AreNotCountedLostAtAQuit) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs photos_disk(dir / "photos", "size=1m");
    if (!photos_disk.ok()) GTEST_SKIP() << photos_disk.error();
    // No place takes a rescue file: the data and temporary folders are on the read-only disk too.
    const auto photos = make_photos(dir / "photos", 2);
    fs::create_directories(dir / "photos" / "tmp");
    const EnvVar data_home("XDG_DATA_HOME", (dir / "photos" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "photos" / "tmp").string());
    ASSERT_TRUE(photos_disk.remount_read_only());
    const auto folder = dir / "Catalog";
    {
        std::optional<catalog::Store> slot(catalog::Catalog::open(folder).value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, photos[0], exposed(0.5f)));
    }
    ASSERT_TRUE(reopen(folder));  // its journal replayed and emptied
    // The database refuses every row, as a full disk does after the journal's line went in.
    store_test::run_sql(folder / "VANTReL.vrlcatalog",
                        "CREATE TRIGGER refuse_insert BEFORE INSERT ON photos BEGIN SELECT RAISE(ABORT, 'disk full'); "
                        "END; CREATE TRIGGER refuse_update BEFORE UPDATE ON photos BEGIN SELECT RAISE(ABORT, 'disk "
                        "full'); END;");
    {
        auto store = thread::start(dir.path(), false, {});
        save_edit(*store, photos[0], exposed(1.5f));
        EXPECT_FALSE(flush(*store, 10));
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.waiting, 1u);
        EXPECT_TRUE(asked.would_be_lost.empty());
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_TRUE(quit->lost.empty());
    }
    // Room again, once the quit's thread has let go of the catalog.
    EXPECT_TRUE(spin_until([&] {
        auto c = sqlite::Connection::open(folder / "VANTReL.vrlcatalog", SQLITE_OPEN_READWRITE);
        return c && c->execute_batch("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
    }));
    Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    EXPECT_EQ(load_edit(*store, photos[0]).value().develop.exposure, 1.5f);
    ASSERT_TRUE(flush(*store, 10));
    EXPECT_EQ(shown.all().find("lost"), std::string::npos) << shown.all();
    ASSERT_TRUE(photos_disk.remount_read_write());
}

// A rescue file's entry for a photo that has a change waiting (made blind while another window
// held the catalog) is written first: the rescued edit is saved, the blind change kept beside it
// as the next step of its history, and the file goes only after.
TEST(StillFullDisk, ARescuedEntryIsWrittenBeforeAWaitingChangeOfItsPhoto) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    const auto photo = make_photos(dir / "photos", 1).at(0);
    std::optional<catalog::Store> other(catalog::Catalog::open(dir / "Catalog").value());
    ASSERT_TRUE(catalog::Catalog::save_edit(*other, photo, exposed(0.5f)));
    {
        auto store = thread::start(dir.path(), false, {});
        save_edit(*store, photo, exposed(1.5f));
        ASSERT_EQ(thread::flush_at_quit(store, 10).value().rescued, 1u);
    }
    ASSERT_EQ(files_in(dir / "data") + files_in(dir / "tmp"), 1u);
    {
        auto store = thread::start(dir.path(), false, {});
        EXPECT_EQ(asked_before_quit(*store).waiting, 0u);  // ends the start's wait for the catalog
        EXPECT_FALSE(load_edit(*store, photo));  // hidden: the change is made blind
        save_edit(*store, photo, exposed(2.5f));
        other.reset();
        EXPECT_TRUE(flush(*store, 10));
    }
    auto reopened = reopen(dir / "Catalog");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(catalog::Catalog::load_edit(*reopened, photo).value().value().develop.exposure, 1.5f);
    const auto key = reopened->catalog.fingerprint_of(photo).value();
    const auto history = reopened->catalog.load_history(key).value();
    ASSERT_TRUE(history);
    EXPECT_NE(history->json.find("Made while the saved edit couldn't be read"), std::string::npos) << history->json;
    EXPECT_EQ(files_in(dir / "data") + files_in(dir / "tmp"), 0u);
}

// A save waiting on a full disk belongs to the photo it was made on: when another photo takes
// its file's path (a card's names come back), the waiting edit isn't shown for it, an edit of
// the other photo doesn't replace it, and once there is room each is saved under its own key.
TEST(StillFullDisk, AWaitingSaveStaysWithItsPhotoWhenAnotherTakesThePath) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photo = make_photos(dir / "photos", 1).at(0);
    const auto first = fingerprint::fingerprint_file(photo).value();
    const auto filler = dir / "config" / "filler";
    Shown shown;
    auto store = thread::start(dir / "config", false, shown.ui());
    ASSERT_TRUE(flush(*store, 10));
    store_test::fill_up(filler);
    save_edit(*store, photo, exposed(1.5f));
    EXPECT_FALSE(flush(*store, 10));
    store_test::write_bytes(photo, "the pixels of another photo");
    const auto second = fingerprint::fingerprint_file(photo).value();
    ASSERT_NE(first, second);
    EXPECT_FALSE(load_edit(*store, photo)) << "the other photo has no edit";
    save_edit(*store, photo, exposed(2.0f));  // an edit of the other photo, which waits too
    EXPECT_EQ(load_edit(*store, photo).value().develop.exposure, 2.0f);
    fs::remove(filler);
    EXPECT_TRUE(flush(*store, 10)) << shown.all();
    store.reset();
    auto reopened = reopen(dir / "config" / "Catalog");
    ASSERT_TRUE(reopened);
    const auto saved = reopened->catalog.get(first).value();
    ASSERT_TRUE(saved);
    EXPECT_EQ(Edit::from_json(saved->edit).value().develop.exposure, 1.5f);
    const auto other = reopened->catalog.get(second).value();
    ASSERT_TRUE(other);
    EXPECT_EQ(Edit::from_json(other->edit).value().develop.exposure, 2.0f);
}

// The catalog held by another window: a quit meanwhile keeps what is queued in a rescue file at
// once, the question before it answers at once, and once the other window lets go the photos
// show their saved edits at the next load or, without one, within a few seconds.
TEST(StillFullDisk, ACatalogInUseDoesntHoldTheQuitAndOpensOnceFree) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 2);
    std::optional<catalog::Store> other(catalog::Catalog::open(dir / "Catalog").value());
    ASSERT_TRUE(catalog::Catalog::save_edit(*other, photos[0], exposed(2.05f)));
    {
        auto store = thread::start(dir.path(), false, {});
        save_edit(*store, photos[1], exposed(1.5f));
        const auto started = std::chrono::steady_clock::now();
        const auto quit = thread::flush_at_quit(store, 10);
        ASSERT_TRUE(quit) << "the quit waited for the held catalog";
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(quit->rescued, 1u);
        EXPECT_EQ(quit->waiting, 0u);
    }
    std::mutex mutex;
    std::vector<bool> hidden;
    thread::Ui ui;
    ui.edits_hidden = [&](bool h) {
        std::scoped_lock lock(mutex);
        hidden.push_back(h);
    };
    auto store = thread::start(dir.path(), false, ui);
    EXPECT_EQ(asked_before_quit(*store).waiting, 0u);
    EXPECT_FALSE(load_edit(*store, photos[0]));
    other.reset();
    EXPECT_EQ(load_edit(*store, photos[0]).value().develop.exposure, 2.05f);
    EXPECT_EQ(load_edit(*store, photos[1]).value().develop.exposure, 1.5f);
    {
        std::scoped_lock lock(mutex);
        EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
    }
    store.reset();

    // Without a load the timer opens it.
    other.emplace(reopen(dir / "Catalog").value());
    hidden.clear();
    store = thread::start(dir.path(), false, ui);
    EXPECT_EQ(asked_before_quit(*store).waiting, 0u);
    other.reset();
    EXPECT_TRUE(spin_until([&] {
        std::scoped_lock lock(mutex);
        return hidden == std::vector<bool>{true, false};
    }));
}

// While the start waits for a catalog another window holds, the window is told why its photos
// still load, and told once the wait is over.
TEST(StillFullDisk, TheStartsWaitForAHeldCatalogIsSaidWhileItLasts) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    std::optional<catalog::Store> other(catalog::Catalog::open(dir / "Catalog").value());
    std::mutex mutex;
    std::vector<std::string> reasons;
    thread::Ui ui;
    ui.waiting_for_catalog = [&](std::string reason) {
        std::scoped_lock lock(mutex);
        reasons.push_back(std::move(reason));
    };
    auto store = thread::start(dir.path(), false, ui);
    ASSERT_TRUE(spin_until([&] {
        std::scoped_lock lock(mutex);
        return !reasons.empty();
    }));
    {
        std::scoped_lock lock(mutex);
        EXPECT_EQ(reasons, (std::vector<std::string>{
                               "The catalog is in use by another VANTReL window: waiting up to 15 s for it to be let go"}));
    }
    other.reset();
    ASSERT_TRUE(flush(*store, 30));
    std::scoped_lock lock(mutex);
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[1], "");
}

// The switch that keeps edits in photo folders, turned off while another window holds the
// catalog: the quit keeps what waits elsewhere (here only the temporary folder takes it), and a
// catalog that opens later keeps no edit in the photo folders either.
TEST(StillFullDisk, TheFolderSwitchIsHeardWhileTheCatalogIsHeld) {
    for (const bool quit_while_held : {true, false}) {
        SCOPED_TRACE(quit_while_held ? "quit while held" : "opened later");
        store_test::TempFolder dir;
        store_test::write_bytes(dir / "not-a-folder", "x");
        const EnvVar data_home("XDG_DATA_HOME", (dir / "not-a-folder" / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photos = make_photos(dir / "photos", 1);
        std::optional<catalog::Store> other(catalog::Catalog::open(dir / "Catalog").value());
        auto store = thread::start(dir.path(), true, {});
        (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
        set_keep_edits_in_folders(*store, false);
        if (quit_while_held) {
            save_edit(*store, photos[0], exposed(1.5f));
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->rescued, 1u);
            ASSERT_EQ(quit->rescued_to.size(), 1u);
            EXPECT_TRUE(quit->rescued_to[0].starts_with((dir / "tmp").string())) << quit->rescued_to[0];
        } else {
            other.reset();
            save_edit(*store, photos[0], exposed(1.5f));
            ASSERT_TRUE(flush(*store, 10));
            EXPECT_EQ(load_edit(*store, photos[0]).value().develop.exposure, 1.5f);
        }
        EXPECT_FALSE(fs::exists(dir / "photos" / folder_file::file_name));
    }
}

// Every disk full at quit: the question names the photos whose edits would be lost, and the
// next start says what was, from the few bytes a note's name takes.
TEST(StillFullDisk, ALossAtAQuitOnDisksFullEverywhereIsSaid) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "full", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "full" / "data").string());
    const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
    fs::create_directories(dir / "full" / "tmp");
    fs::create_directories(dir / "full" / "data");
    const auto photos = make_photos(dir / "full" / "photos", 2);
    {
        auto store = thread::start(dir / "full", true, {});
        ASSERT_TRUE(flush(*store, 10));
        store_test::fill_up(dir / "full" / "filler");
        save_edit(*store, photos[0], exposed(1.5f));
        save_edit(*store, photos[1], exposed(1.5f));
        const auto asked = asked_before_quit(*store);
        EXPECT_EQ(asked.waiting, 2u);
        EXPECT_EQ(asked.would_be_lost, (std::vector<std::string>{"p0.jpg", "p1.jpg"}));
        const auto quit = thread::flush_at_quit(store);
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->lost, (std::vector<std::string>{"p0.jpg", "p1.jpg"}));
    }
    fs::remove(dir / "full" / "filler");
    Shown shown;
    auto store = thread::start(dir / "full", true, shown.ui());
    ASSERT_TRUE(flush(*store, 10));
    std::scoped_lock lock(shown.mutex);
    ASSERT_FALSE(shown.notices.empty());
    // No disk had room for the note's text either: its own name tells which photos lost what.
    EXPECT_EQ(shown.notices[0], "Edits lost at the last quit|2 edits made before VANTReL last quit couldn't be saved "
                                "or kept anywhere: every disk was full. p0.jpg and p1.jpg lack the edit made then.");
}

// A rescue file that can't be removed (its folder's disk turned read-only) is said once: the
// next start finds nothing new in it and says nothing of it, least of all "0 edits".
TEST(StillFullDisk, ARescueFileThatCantBeRemovedIsSaidOnce) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs data(dir / "data", "size=1m");
    if (!data.ok()) GTEST_SKIP() << data.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 1);
    fs::create_directories(dir / "config");
    store_test::write_bytes(dir / "config" / "Catalog", "not a folder");
    {
        auto store = thread::start(dir / "config", false, {});
        save_edit(*store, photos[0], exposed(1.5f));
        ASSERT_EQ(thread::flush_at_quit(store).value().rescued, 1u);
    }
    fs::remove(dir / "config" / "Catalog");
    ASSERT_TRUE(data.remount_read_only());
    for (int start = 0; start < 2; ++start) {
        Shown shown;
        auto store = thread::start(dir / "config", false, shown.ui());
        EXPECT_EQ(load_edit(*store, photos[0]).value().develop.exposure, 1.5f);
        ASSERT_TRUE(flush(*store, 10));
        store.reset();
        (void)reopen(dir / "config" / "Catalog");
        const auto said = shown.all();
        EXPECT_EQ(said.find("0 edits"), std::string::npos) << said;
        const bool told = said.find("couldn't be removed") != std::string::npos;
        EXPECT_EQ(told, start == 0) << said;
        EXPECT_EQ(said.find("last quit") != std::string::npos, start == 0) << said;
    }
    ASSERT_TRUE(data.remount_read_write());
}

// The question before a quit doesn't take the count of saves lost earlier from the quit.
TEST(StillFullDisk, TheQuestionKeepsTheCountOfSavesLostEarlier) {
    store_test::TempFolder dir;
    auto store = thread::start(dir.path(), false, {});
    save_edit(*store, dir / "never-there.jpg", exposed(1.0f));
    EXPECT_EQ(asked_before_quit(*store).saves_lost, 1u);
    const auto quit = thread::flush_at_quit(store);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->saves_lost, 1u);
}

// A catalog on a read-only disk whose log can't be read with it (no room anywhere for a copy):
// its file alone is shown, which the notice says, and its photos count as unread, so that a
// change made meanwhile never replaces the newer edit that only the log held.
TEST(LastResortRead, TheFileAloneIsSaidAndItsPhotosAreUnread) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    store_test::TempFolder dir;
    store_test::Tmpfs tmpfs(dir / "config", "size=2m");
    if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 1);
    const auto folder = dir / "config" / "Catalog";
    const auto database = folder / "VANTReL.vrlcatalog";
    const auto wal = fs::path(database.string() + "-wal");
    {
        std::optional<catalog::Store> slot(catalog::Catalog::open(folder).value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, photos[0], exposed(0.5f)));
    }
    {
        // A killed session: the newer edit is in the log only, the journal gone.
        std::optional<catalog::Store> slot(catalog::Catalog::open(folder).value());
        ASSERT_TRUE(catalog::Catalog::save_edit(*slot, photos[0], exposed(2.0f)));
        fs::copy_file(database, dir / "db");
        fs::copy_file(wal, dir / "wal");
    }
    fs::copy_file(dir / "db", database, fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "wal", wal, fs::copy_options::overwrite_existing);
    fs::remove(fs::path(database.string() + "-shm"));
    fs::remove(folder / "edits.journal");
    ASSERT_TRUE(tmpfs.remount_read_only());
    {
        const EnvVar temporary("TMPDIR", (dir / "no such folder").string());
        auto read = catalog::Catalog::open_read_only(folder);
        ASSERT_TRUE(read) << read.error().full();
        if (!read->read_without_log) GTEST_SKIP() << "this SQLite reads the log in place";
    }
    const EnvVar temporary("TMPDIR", (dir / "no such folder").string());
    Shown shown;
    {
        auto store = thread::start(dir / "config", false, shown.ui());
        ASSERT_TRUE(load_edit(*store, photos[0]));
        save_edit(*store, photos[0], exposed(1.0f));
        EXPECT_FALSE(flush(*store, 10));
        ASSERT_TRUE(tmpfs.remount_read_write());
        EXPECT_TRUE(flush(*store, 10)) << shown.all();
        EXPECT_EQ(load_edit(*store, photos[0]).value().develop.exposure, 2.0f);
    }
    EXPECT_NE(shown.all().find("Only its file could be read, without its log"), std::string::npos) << shown.all();
}

}  // namespace still_full
