// What is said of changes that wait or were lost follows one counting rule: an edit, or a
// photo's rating or flag alone, each counted as what it is and named only where it is one; a
// notice that reports losses is headed by them.
#include "catalog_helpers.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/waiting.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/open_texts.hpp"
#include "store/thread/run.hpp"
#include "store/thread/waiting_texts.hpp"
#include "support/env_var.hpp"
#include "photo_helpers.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using store_test::Shown;
using namespace vantrel_store;
using test_support::EnvVar;
using vantrel_core::edit::Edit;

namespace counted_texts_test {
namespace {

Edit exposed(float ev, std::uint8_t stars = 0) {
    Edit e;
    e.develop.exposure = ev;
    e.rating = stars;
    e.preset = std::string(2000, 'x');  // big edits fill a disk sooner
    return e;
}

std::vector<fs::path> make_photos(const fs::path& folder, int count) {
    return store_test::make_photos(folder, count, 2);
}
using store_test::rating;
using store_test::texts;

FlushAck asked_before_quit(const EditStore& store) {
    std::promise<FlushAck> promise;
    auto answer = promise.get_future();
    EXPECT_TRUE(ask_waiting(store, [&promise](const FlushAck& ack) { promise.set_value(ack); }));
    return answer.get();
}

}  // namespace

// The notice said when changes start to wait names the photo when one waits and counts them
// otherwise, by kind.
TEST(CountedTexts, TheNoticeWhenChangesStartToWait) {
    struct Case {
        catalog::ChangeCount waits;
        const char* title;
        const char* text;
    };
    const std::string tail = " kept in memory and tried again every few seconds and with every change. Closing the "
                             "window asks first while ";
    for (const auto& c :
         {Case{{1, 0}, "Edits can't be saved", "Couldn't save the edit of /p/p00.jpg: disk full. The edit is"},
          Case{{0, 1}, "Ratings or flags can't be saved",
               "Couldn't save the rating or flag of /p/p00.jpg: disk full. The rating or flag is"},
          Case{{0, 40}, "Ratings or flags can't be saved",
               "Couldn't save the ratings or flags of 40 photos: disk full. They are"},
          Case{{1, 39}, "Edits, ratings or flags can't be saved",
               "Couldn't save 1 edit and the ratings or flags of 39 photos: disk full. They are"},
          Case{{3, 0}, "Edits can't be saved", "Couldn't save 3 edits: disk full. They are"}}) {
        SCOPED_TRACE(c.text);
        const auto notice = thread::waiting_notice(c.waits, "/p/p00.jpg", "disk full");
        EXPECT_EQ(notice.title, c.title);
        EXPECT_TRUE(notice.text.starts_with(std::string(c.text) + tail)) << notice.text;
        // Only a photo that waits alone is named.
        EXPECT_EQ(notice.text.find("p00.jpg") != std::string::npos, c.waits.total() == 1) << notice.text;
    }
}

// The start's note is headed by what was lost when anything was, whatever was saved beside it.
TEST(CountedTexts, ANoteWithLossesIsHeadedByThem) {
    struct Case {
        const char* what;
        thread::Rescued rescued;
        const char* heading;
    };
    thread::Rescued saved_only;
    saved_only.edits = 2;
    saved_only.files = {"r.vrledits"};
    thread::Rescued saved_and_lost = saved_only;
    saved_and_lost.marks = 3;
    saved_and_lost.marks_lost = 2;
    saved_and_lost.lost_names = {"a.jpg", "b.jpg"};
    thread::Rescued refused = saved_only;
    refused.told = {"The change to c.jpg isn't saved over its saved edit, which can't be read: its fill can't be read",
                    "The saved edit of d.jpg couldn't be read when it was changed: the saved edit is kept, and the "
                    "change is the next step of its history (Redo)"};
    thread::Rescued histories = saved_only;
    histories.histories_lost = 1;
    for (const auto& c : {Case{"saved alone", saved_only, "Edits saved from the last quit"},
                          Case{"saved and lost", saved_and_lost, "Ratings or flags lost at the last quit"},
                          Case{"a change refused", refused, "Edits not saved from the last quit"},
                          Case{"an undo history lost", histories, "Undo histories lost at the last quit"}}) {
        SCOPED_TRACE(c.what);
        const auto paragraphs = thread::rescued_paragraphs(c.rescued);
        ASSERT_FALSE(paragraphs.empty());
        EXPECT_EQ(paragraphs.front().heading, c.heading);
    }
    // What was kept beside a saved edit is saved, not lost.
    const auto paragraphs = thread::rescued_paragraphs(refused);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[1].heading, "Edits saved from the last quit");
    EXPECT_EQ(paragraphs[2].heading, "Edits saved from the last quit");
    EXPECT_TRUE(paragraphs[2].text.starts_with("The saved edit of d.jpg")) << paragraphs[2].text;
}

// A waiting edit that is the photo's saved edit (in the catalog, or in its journal only) with
// another rating is kept, and counted, as that rating; one that changes more is an edit.
TEST(CountedTexts, AnEditThatDiffersFromTheSavedOneOnlyInItsRatingIsKeptAsARating) {
    struct Case {
        const char* what;
        std::optional<Edit> row;        // the catalog's
        std::optional<Edit> journaled;  // its journal's, the row refused
        Edit waiting;
        bool blind;
        catalog::ChangeKind kind;
    };
    for (const auto& c : {
             Case{"a rating on the catalog's edit", exposed(1.5f), {}, exposed(1.5f, 1), false, catalog::ChangeKind::marks},
             Case{"a rating on the journal's edit", exposed(0.0f), exposed(1.5f), exposed(1.5f, 1), false,
                  catalog::ChangeKind::marks},
             // The photo's first edit, whatever it holds, is one.
             Case{"a rating with no edit saved", {}, {}, exposed(0.0f, 2), false, catalog::ChangeKind::edit},
             Case{"an exposure and a rating", exposed(1.5f), {}, exposed(2.0f, 1), false, catalog::ChangeKind::edit},
             Case{"a rating made without the saved edit", exposed(1.5f), {}, exposed(1.5f, 1), true,
                  catalog::ChangeKind::edit},
         }) {
        SCOPED_TRACE(c.what);
        store_test::TempFolder dir;
        const auto photo = make_photos(dir / "photos", 1).front();
        catalog::Store store(catalog::Catalog::open(dir / "Catalog").value());
        const auto key = store.catalog.fingerprint_of(photo).value();
        Edit no_preset = c.waiting;
        if (c.row) {
            ASSERT_TRUE(store.catalog.put(
                catalog::Record{key, "p00.jpg", photo.string(), 1000, c.row->to_pretty_json().value()}));
        } else {
            no_preset.preset.reset();  // the default edit has none
        }
        if (c.journaled) store.catalog.journaled_only[key] = c.journaled->to_pretty_json().value();
        catalog::WaitingEdit waiting;
        waiting.edit = no_preset;
        waiting.blind = c.blind;
        auto entry = catalog::rescue_entry(&store, photo, waiting);
        ASSERT_TRUE(entry) << entry.error().full();
        EXPECT_EQ(catalog::kind_of(*entry), c.kind);
        // Kept whole either way: the edit as it waits.
        EXPECT_EQ(entry->record.edit, no_preset.to_pretty_json().value());
    }
}

// With another window holding the catalog all session, a rating set on 40 photos at once is
// said as the ratings of 40 photos, as the quit question then counts them.
TEST(CountedTexts, RatingsOnAHeldCatalogAreCountedAsTheQuitQuestionCountsThem) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = make_photos(dir / "photos", 40);
    const auto folder = dir / "config" / "Catalog";
    std::optional<catalog::Store> other(catalog::Catalog::open(folder).value());
    Shown shown;
    auto store = thread::start(dir / "config", false, shown.ui());
    (void)asked_before_quit(*store);  // the start stops waiting for the held catalog
    save_marks(*store, texts(photos), rating(2));
    const auto asked = asked_before_quit(*store);
    EXPECT_EQ(asked.marks_waiting, 40u);
    EXPECT_EQ(asked.waiting, 0u);
    const auto all = shown.all();
    EXPECT_NE(all.find("notice Ratings or flags can't be saved|Couldn't save the ratings or flags of 40 photos: "),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("p00.jpg"), std::string::npos) << all;
    other.reset();
    ASSERT_TRUE([&] {
        for (int k = 0; k < 1500; ++k) {
            if (flush(*store, 30)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }());
}

// Every disk full, a photo whose edit the catalog holds gets one star from Develop (which sends
// its whole edit), alone or with 39 photos rated in the library, and the program quits: what is
// lost is counted and named as ratings, at the quit and at the next start.
TEST(CountedTexts, AQuitThatLosesOnlyRatingsSaysRatings) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    struct Case {
        const char* what;
        int others;  // photos rated in the library beside it
        const char* said;
    };
    for (const auto& c :
         {Case{"the photo alone", 0,
               "notice Ratings or flags lost at the last quit|The rating or flag of 1 photo made before VANTReL last "
               "quit couldn't be saved or kept anywhere: every disk was full. p01.jpg lacks the rating or flag set "
               "then."},
          Case{"with 39 photos rated in the library", 39,
               "notice Ratings or flags lost at the last quit|The ratings or flags of 40 photos made before VANTReL "
               "last quit couldn't be saved or kept anywhere: every disk was full."}}) {
        SCOPED_TRACE(c.what);
        store_test::TempFolder dir;
        store_test::Tmpfs tmpfs(dir / "full", "size=2m");
        if (!tmpfs.ok()) GTEST_SKIP() << tmpfs.error();
        const EnvVar data_home("XDG_DATA_HOME", (dir / "full" / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "full" / "tmp").string());
        fs::create_directories(dir / "full" / "tmp");
        const auto photos = make_photos(dir / "full" / "photos", 40);
        {
            auto store = thread::start(dir / "full" / "config", false, {});
            save_edit(*store, photos[1], exposed(1.5f));
            ASSERT_TRUE(flush(*store, 30));
            store_test::fill_up(dir / "full" / "filler");
            std::vector<std::string> others;
            for (int p = 0; p < 40 && static_cast<int>(others.size()) < c.others; ++p)
                if (p != 1) others.push_back(photos[static_cast<std::size_t>(p)].string());
            if (!others.empty()) save_marks(*store, others, rating(1));
            save_edit(*store, photos[1], exposed(1.5f, 1));
            const auto asked = asked_before_quit(*store);
            EXPECT_EQ(asked.marks_would_be_lost, asked.would_be_lost.size());
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->lost.size(), static_cast<std::size_t>(c.others + 1));
            EXPECT_EQ(quit->marks_lost, static_cast<std::uint64_t>(c.others + 1));
        }
        fs::remove(dir / "full" / "filler");
        Shown shown;
        {
            auto store = thread::start(dir / "full" / "config", false, shown.ui());
            ASSERT_TRUE(flush(*store, 30)) << shown.all();
        }
        const auto said = shown.all();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("edit made then"), std::string::npos) << said;
        EXPECT_EQ(said.find("1 edit"), std::string::npos) << said;
    }
}

// While another window holds the catalog, an edit of p01 waits and the copy kept for a kill holds
// it; then every disk fills, and p01 is given one star, alone or with the 39 other photos. The
// quit can keep none of it, but the next start brings p01's edit back from the copy: only the
// ratings are lost, and said so, at the quit and at the start.
TEST(CountedTexts, AQuitWhoseCopyHoldsTheEditLosesOnlyTheRatings) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    struct Case {
        const char* what;
        bool all;  // Ctrl+A 1, else p01 alone
        const char* said;
    };
    for (const auto& c :
         {Case{"p01 alone", false,
               "notice Ratings or flags lost at the last quit|The rating or flag of 1 photo made before VANTReL last "
               "quit couldn't be saved or kept anywhere: every disk was full. p01.jpg lacks the rating or flag set "
               "then. p01.jpg is back as it was earlier in that session"},
          Case{"all 40", true,
               "notice Ratings or flags lost at the last quit|The ratings or flags of 40 photos made before VANTReL "
               "last quit couldn't be saved or kept anywhere: every disk was full."}}) {
        SCOPED_TRACE(c.what);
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
            save_edit(*store, photos[1], exposed(1.5f));
            const auto places = catalog::rescue_file::places_for(folder);
            ASSERT_TRUE([&] {
                for (int k = 0; k < 1500; ++k) {
                    for (const auto& file : catalog::rescue_file::find(places))
                        if (auto entries = catalog::rescue_file::read(file, folder); entries && entries->size() == 1)
                            return true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return false;
            }());
            store_test::fill_up(dir / "full" / "filler");
            save_marks(*store, c.all ? texts(photos) : std::vector<std::string>{photos[1].string()}, rating(1));
            const auto asked = asked_before_quit(*store);
            EXPECT_EQ(asked.would_be_lost.size(), c.all ? 40u : 1u);
            EXPECT_EQ(asked.marks_would_be_lost, asked.would_be_lost.size());
            const auto quit = thread::flush_at_quit(store);
            ASSERT_TRUE(quit);
            EXPECT_EQ(quit->lost.size(), c.all ? 40u : 1u);
            EXPECT_EQ(quit->marks_lost, quit->lost.size());
        }
        other.reset();
        fs::remove(dir / "full" / "filler");
        Shown shown;
        {
            auto store = thread::start(dir / "full" / "config", false, shown.ui());
            ASSERT_TRUE(flush(*store, 30)) << shown.all();
            EXPECT_EQ(load_edit(*store, photos[1])->develop.exposure, 1.5f);
        }
        const auto said = shown.all();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("edit made then"), std::string::npos) << said;
        EXPECT_EQ(said.find("1 edit"), std::string::npos) << said;
    }
}

}  // namespace counted_texts_test
