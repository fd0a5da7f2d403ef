// Changes that waited for a held catalog and are then refused, as their photos' saved edits can't
// be read, are said as refused, never as saved: in a notice, as the wait was, counted by the one
// rule, and the status tells only what was saved. Texts that would replace each other on the
// status line come in notices.
#include "fill_fixtures.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using test_support::EnvVar;
using vantrel_core::edit::Edit;

namespace refused_texts_test {
namespace {

constexpr std::uint32_t width = 64, height = 48;

// An edit whose fill has a sound PNG header over a row no PNG could hold.
std::string unreadable_text() {
    return store_test::with_fill(Edit{}.to_pretty_json().value(), store_test::bad_rows_png(width, height), width,
                                 height);
}

}  // namespace

TEST(RefusedAfterAWait, IsNeverSaidSaved) {
    struct Case {
        const char* name;
        std::vector<bool> unreadable;  // a photo each: whether its stored edit can't be read
        std::string saved_now;         // the last status; none says "saved now" when empty
        std::string notice;            // "title|text" of the notice of the refusals
    };
    const std::string p00 = "The change to p00.jpg isn't saved over its saved edit, which can't be read: "
                            "bad adaptive filter value";
    const std::string p01 = "The change to p01.jpg isn't saved over its saved edit, which can't be read: "
                            "bad adaptive filter value";
    const Case cases[] = {
        {"one change, refused", {true}, "", "1 edit isn't saved: its saved edit can't be read|" + p00},
        {"one refused, one saved", {true, false},
         "1 edit that couldn't be saved is saved now; 1 edit isn't: its saved edit can't be read",
         "1 edit isn't saved: its saved edit can't be read|" + p00},
        {"two refused", {true, true}, "", "2 edits aren't saved: their saved edits can't be read|" + p00 + "\n" + p01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store_test::TempFolder dir;
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const auto folder = dir / "Catalog";
        std::vector<fs::path> photos;
        {
            Store store(Catalog::open(folder).value());
            for (std::size_t i = 0; i < c.unreadable.size(); ++i) {
                photos.push_back(dir / "photos" / fmt::format("p{:02}.jpg", i));
                fs::create_directories(photos.back().parent_path());
                store_test::write_bytes(photos.back(), fmt::format("pixels of {}", i));
                if (!c.unreadable[i]) continue;
                const auto key = store.catalog.fingerprint_of(photos.back()).value();
                ASSERT_TRUE(store.catalog.put(Record{key, photos.back().filename().string(), photos.back().string(),
                                                     1000, unreadable_text()}));
            }
        }
        // Another window holds the catalog: the photos show no edit, and what is made on them waits.
        std::optional<Store> other(Catalog::open(folder).value());
        store_test::Shown shown;
        auto store = thread::start(dir.path(), false, shown.ui());
        std::promise<void> asked;
        ASSERT_TRUE(ask_waiting(*store, [&](const FlushAck&) { asked.set_value(); }));
        asked.get_future().wait();
        for (const auto& photo : photos) {
            EXPECT_EQ(load_edit(*store, photo), std::nullopt);
            Edit edit;
            edit.develop.exposure = 2.0f;
            save_edit(*store, photo, edit);
        }
        const auto notices = [&] {
            std::scoped_lock lock(shown.mutex);
            return shown.notices;
        };
        ASSERT_TRUE(store_test::eventually([&] { return !notices().empty(); })) << "the wait wasn't said";
        (void)flush(*store, 5);
        const auto notices_before = notices().size();
        other.reset();
        ASSERT_TRUE(store_test::eventually([&] { return flush(*store, 30); }));
        // The window shows the photos' saved edits again: the notes of those that can't be read
        // don't come after the refusals that named them.
        for (const auto& photo : photos) (void)load_edit(*store, photo);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        store.reset();
        const auto statuses = shown.take_statuses();
        const auto all = shown.all();
        if (c.saved_now.empty()) {
            for (const auto& status : statuses) EXPECT_EQ(status.find("saved now"), std::string::npos) << all;
        } else {
            ASSERT_FALSE(statuses.empty()) << all;
            EXPECT_EQ(statuses.back(), c.saved_now) << all;
        }
        // Said once: in the notice, and nowhere after it.
        EXPECT_EQ(all.find("The change to p00.jpg"), all.rfind("The change to p00.jpg")) << all;
        const auto said = notices();
        const std::vector<std::string> after(said.begin() + static_cast<std::ptrdiff_t>(notices_before), said.end());
        EXPECT_EQ(after, std::vector<std::string>{c.notice}) << all;
    }
}

}  // namespace refused_texts_test

namespace refused_texts_test {

// A photo folder's entries refused at a load, one over a saved edit that can't be read and one
// that can't be read itself: texts of two kinds, which on the status line would replace each
// other, come in a notice each.
TEST(SaidWhereTheUserLooks, TwoKindsOfTextsComeInANoticeEach) {
    store_test::TempFolder dir;
    const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
    const auto photos = dir / "photos";
    fs::create_directories(photos);
    folder_file::FolderFile file;
    {
        Store store(Catalog::open(dir / "Catalog").value());
        for (const char* name : {"p00.jpg", "p01.jpg"}) {
            store_test::write_bytes(photos / name, fmt::format("pixels of {}", name));
            const auto key = store.catalog.fingerprint_of(photos / name).value();
            const bool first = std::string_view(name) == "p00.jpg";
            if (first) {
                ASSERT_TRUE(store.catalog.put(Record{key, name, (photos / name).string(), 1000, unreadable_text()}));
            }
            const auto entry = first ? Edit{}.to_pretty_json().value() : unreadable_text();
            file.photos[name] = folder_file::Entry{key, 5000, vantrel_core::json::parse(entry).value()};
        }
    }
    ASSERT_TRUE(folder_file::write(photos, file));
    store_test::Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    (void)load_edit(*store, photos / "p00.jpg");
    (void)load_edit(*store, photos / "p01.jpg");
    ASSERT_TRUE(store_test::eventually([&] {
        std::scoped_lock lock(shown.mutex);
        return shown.notices.size() >= 2;
    })) << shown.all();
    store.reset();
    EXPECT_EQ(shown.notices,
              (std::vector<std::string>{
                  "1 edit in a photo folder can't be read|The edit of p01.jpg in .vantrel can't be read: bad adaptive "
                  "filter value",
                  "1 saved edit can't be read|The saved edit of p00.jpg can't be read (bad adaptive filter value): it "
                  "is kept as it is, the newer one in its folder's .vantrel isn't taken over it, and only its rating "
                  "and flag can be changed"}))
        << shown.all();
}

}  // namespace refused_texts_test
