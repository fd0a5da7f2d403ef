// What a photo shows while its changes wait to be written (the catalog can't take them): its
// history is the one that waits, and the first failure says what waits.
#include "store/file_io.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "catalog_helpers.hpp"
#include "history_helpers.hpp"
#include "shown_ui.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include <fmt/format.h>

namespace fs = std::filesystem;
using namespace vantrel_store;
using test_support::EnvVar;

namespace waiting_shown_test {

// Every write of the catalog's files fails, as on a disk without room.
std::vector<file_io::Fault> no_room() {
    std::vector<file_io::Fault> faults;
    for (unsigned n = 1; n <= 400; ++n) faults.push_back({file_io::Op::write, n, ENOSPC});
    return faults;
}

struct Started {
    store_test::TempFolder dir;
    EnvVar data_home{"XDG_DATA_HOME", (dir / "data").string()};
    fs::path photo = dir / "photos" / "p001.jpg";
    store_test::Shown shown;
    std::optional<EditStore> store;
    Started() {
        fs::create_directories(photo.parent_path());
        store_test::write_bytes(photo, "pixels");
        store = thread::start(dir / "config", false, shown.ui());
        set_keep_edits_in_folders(*store, false);
    }
};

TEST(WaitingShown, AHistoryThatWaitsIsTheOneThePhotoShows) {
    Started s;
    const catalog::StoredHistory older{store_test::counted_history(2).to_json()},
        newer{store_test::counted_history(3).to_json()};
    save_history(*s.store, s.photo, older);
    ASSERT_TRUE(flush(*s.store, 30));
    {
        file_io::FaultInjection faults(no_room());
        save_history(*s.store, s.photo, newer);
        // The photo opened again while its newer history waits: undoing must reach its steps.
        EXPECT_EQ(load_history(*s.store, s.photo), newer);
    }
    ASSERT_TRUE(flush(*s.store, 30));
    EXPECT_EQ(load_history(*s.store, s.photo), newer);
}

// The first failure's notice names what waits: an edit, or only a rating or flag.
TEST(WaitingShown, TheFirstFailureSaysWhatWaits) {
    struct Case {
        const char* what;
        bool mark;
        const char* heading;
        const char* says;
    };
    for (const Case c : {Case{"an edit", false, "Edits can't be saved",
                              ". The edit is kept in memory and tried again every few seconds and with every change. "
                              "Closing the window asks first while edits wait, "},
                         Case{"a rating", true, "Ratings or flags can't be saved",
                              ". The rating or flag is kept in memory and tried again every few seconds and with every "
                              "change. Closing the window asks first while ratings, flags or edits wait, "}}) {
        SCOPED_TRACE(c.what);
        Started s;
        vantrel_core::edit::Edit saved;
        saved.develop.exposure = 1.0f;
        save_edit(*s.store, s.photo, saved);
        ASSERT_TRUE(flush(*s.store, 30));
        {
            file_io::FaultInjection faults(no_room());
            if (c.mark) {
                catalog::Marks marks;
                marks.rating = 4;
                save_marks(*s.store, {s.photo.string()}, marks);
            } else {
                saved.develop.exposure = 2.0f;
                save_edit(*s.store, s.photo, saved);
            }
            EXPECT_FALSE(flush(*s.store, 30));
        }
        const auto all = s.shown.all();
        const auto start = "notice " + std::string(c.heading) + "|Couldn't save the " +
                           std::string(c.mark ? "rating or flag" : "edit") + " of " + s.photo.string() + ": ";
        EXPECT_NE(all.find(start), std::string::npos) << all;
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        ASSERT_TRUE(flush(*s.store, 30));
    }
}

// Once there is room, what had waited is said as saved by what it is: an edit and the ratings of
// 39 photos are no "edits".
TEST(WaitingShown, WhatIsSavedOnceThereIsRoomIsCountedAsWhatItIs) {
    Started s;
    std::vector<std::string> marked;
    for (int i = 2; i <= 40; ++i) {
        const auto photo = s.photo.parent_path() / fmt::format("p{:03}.jpg", i);
        store_test::write_bytes(photo, fmt::format("pixels {}", i));
        marked.push_back(photo.string());
    }
    ASSERT_TRUE(flush(*s.store, 30));
    {
        file_io::FaultInjection faults(no_room());
        catalog::Marks marks;
        marks.rating = 4;
        save_marks(*s.store, marked, marks);
        vantrel_core::edit::Edit edit;
        edit.develop.exposure = 1.5f;
        save_edit(*s.store, s.photo, edit);
        EXPECT_FALSE(flush(*s.store, 30));
    }
    ASSERT_TRUE(flush(*s.store, 30));
    const auto all = s.shown.all();
    EXPECT_NE(all.find("notice Ratings or flags can't be saved|Couldn't save the ratings or flags of 39 photos: "),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("status 1 edit and the ratings or flags of 39 photos that couldn't be saved are saved now\n"),
              std::string::npos)
        << all;
}

}  // namespace waiting_shown_test
