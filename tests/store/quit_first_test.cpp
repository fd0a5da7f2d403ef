// The quit's first act: what the store thread hasn't taken is in a rescue file as soon as the
// quit's wait begins, before the quit's other steps (which may hang on a stuck disk), whatever
// holds the thread. The flush removes it once the thread took it all; a wait never flushed (the
// process killed meanwhile) leaves it for the next start.
#include "store/catalog/rescue_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <future>

namespace fs = std::filesystem;
using namespace vantrel_store;
namespace rescue_file = catalog::rescue_file;

namespace quit_first {

TEST(QuitFirst, WhatTheThreadHasntTakenIsKeptBeforeTheQuitsOtherSteps) {
    for (const bool flushed : {true, false}) {
        SCOPED_TRACE(flushed ? "flushed" : "killed before the flush");
        store_test::TempFolder dir;
        const test_support::EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const test_support::EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto photo = dir / "a.jpg";
        store_test::write_bytes(photo, "pixels");
        auto store = thread::start(dir.path(), false, {});
        ASSERT_TRUE(store);
        ASSERT_TRUE(flush(*store, 10));
        // The thread is held, as by a stuck disk: the save waits behind.
        std::promise<void> release;
        store->send(StoreRequest{StoreRequest::Run{[gate = release.get_future()](auto&) mutable { gate.wait(); }}});
        vantrel_core::edit::Edit edit;
        edit.rating = 2;
        save_edit(*store, photo, edit);
        const auto places = rescue_file::places_for(dir / "Catalog");
        {
            thread::QuitWait wait(store);
            const auto files = rescue_file::find(places);
            ASSERT_EQ(files.size(), 1u);
            const auto entries = rescue_file::read(files[0], dir / "Catalog").value();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].record.path, photo.string());
            release.set_value();
            if (flushed) {
                ASSERT_TRUE(wait.flush());
                EXPECT_TRUE(rescue_file::find(places).empty());
            }
        }
        if (!flushed) {
            EXPECT_EQ(rescue_file::find(places).size(), 1u);
        }
        EXPECT_EQ(load_edit(*store, photo).value().rating, 2);
    }
}

}  // namespace quit_first
