// Changes that waited for a held catalog and are then refused, as their photos' saved edits can't
// be read, are said as refused, never as saved: the status tells only what was saved, counted by
// the one rule, and several refusals come in one notice.
#include "records/edit/masks/base64.hpp"
#include "records/edit/png_fixture.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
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
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(y == 10 ? 9 : 0);
        raw.insert(raw.end(), width, 100);
    }
    const auto png = png_fixture::file(width, height, 8, 0, false, png_fixture::deflated(raw));
    std::string text = Edit{}.to_pretty_json().value();
    const std::string none = "\"masks\": []";
    text.replace(text.find(none), none.size(),
                 fmt::format(R"("masks": [{{"paint": [{{"op": "fill", "size": [{}, {}], "png": "{}"}}]}}])", width,
                             height, vantrel_core::edit::masks::base64_encode(png)));
    return text;
}

bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

TEST(RefusedAfterAWait, IsNeverSaidSaved) {
    struct Case {
        const char* name;
        std::vector<bool> unreadable;  // a photo each: whether its stored edit can't be read
        std::string saved_now;         // the last status; none says "saved now" when empty
        std::string notice;            // "title|text" of a notice of the refusals; else the last status
    };
    const std::string p00 = "The change to p00.jpg isn't saved over its saved edit, which can't be read: "
                            "bad adaptive filter value";
    const std::string p01 = "The change to p01.jpg isn't saved over its saved edit, which can't be read: "
                            "bad adaptive filter value";
    const Case cases[] = {
        {"one change, refused", {true}, "", ""},
        {"one refused, one saved", {true, false}, "1 edit that couldn't be saved is saved now; 1 edit isn't: its "
                                                  "saved edit can't be read", ""},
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
        ASSERT_TRUE(eventually([&] { return !notices().empty(); })) << "the wait wasn't said";
        (void)flush(*store, 5);
        const auto notices_before = notices().size();
        other.reset();
        ASSERT_TRUE(eventually([&] { return flush(*store, 30); }));
        store.reset();
        const auto statuses = shown.take_statuses();
        const auto all = shown.all();
        ASSERT_FALSE(statuses.empty()) << all;
        if (c.saved_now.empty()) {
            for (const auto& status : statuses) EXPECT_EQ(status.find("saved now"), std::string::npos) << all;
        } else {
            EXPECT_EQ(statuses.back(), c.saved_now) << all;
        }
        // One refusal alone stays on the status line.
        if (c.saved_now.empty() && c.notice.empty()) {
            EXPECT_EQ(statuses.back(), p00) << all;
        }
        const auto said = notices();
        const std::vector<std::string> after(said.begin() + static_cast<std::ptrdiff_t>(notices_before), said.end());
        // The notes of the saved edits come first, the refusals last.
        if (c.notice.empty()) {
            EXPECT_TRUE(after.empty()) << all;
        } else {
            ASSERT_FALSE(after.empty()) << all;
            EXPECT_EQ(after.back(), c.notice) << all;
        }
    }
}

}  // namespace refused_texts_test
