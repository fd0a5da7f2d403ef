// A stored edit is judged by a whole read wherever the store writes over it or takes another in
// its place: a fill whose PNG header is sound but whose rows can't be read (a filter no PNG has,
// rows cut short) makes the edit one this build can't read, kept as it is and said, whether the
// change comes blind from a held catalog, from a rescue file or from a photo folder's edit file;
// and the journal a next start replays holds nothing that would replace it. A sound fill goes
// every way as before.
#include "catalog_helpers.hpp"
#include "fill_fixtures.hpp"
#include "records/edit/png_fixture.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/catalog/waiting.hpp"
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
using vantrel_core::edit::PhotoFlag;

namespace {

constexpr std::uint32_t width = 64, height = 48;

struct Fixture {
    const char* name;
    std::vector<std::uint8_t> png;
    bool whole;  // the fill reads to its last row
};

std::vector<Fixture> fixtures() {
    return {{"a sound header over damaged rows", store_test::bad_rows_png(width, height), false},
            {"a sound header over rows cut short", png_fixture::flat(width, height, 100, height / 2), false},
            {"a sound fill", png_fixture::flat(width, height, 100, height), true}};
}

// Exposure 1.5, three stars and a pick, and a mask painted with the fill.
std::string stored_text(const std::vector<std::uint8_t>& png) {
    Edit edit;
    edit.develop.exposure = 1.5f;
    edit.rating = 3;
    edit.flag = PhotoFlag::Pick;
    return store_test::with_fill(edit.to_pretty_json().value(), png, width, height);
}

// The text with its rating as given, every other byte as it was.
std::string rated_text(std::string text, int rating) {
    const auto r = text.find("\"rating\": 3");
    text.replace(r, 11, fmt::format("\"rating\": {}", rating));
    return text;
}

Edit exposed(float ev) {
    Edit e;
    e.develop.exposure = ev;
    return e;
}

struct Catalogued {
    store_test::TempFolder dir;
    fs::path photo = dir / "photos" / "p0.jpg";
    fs::path folder = dir / "Catalog";
    std::string fingerprint;

    Catalogued(const std::string& text, std::int64_t at) {
        fs::create_directories(photo.parent_path());
        store_test::write_bytes(photo, "pixels of p0");
        Store store(Catalog::open(folder).value());
        fingerprint = store.catalog.fingerprint_of(photo).value();
        EXPECT_TRUE(store.catalog.put(Record{fingerprint, "p0.jpg", photo.string(), at, text}));
    }
    // The edits the journal holds for the photo: what a next start would replay.
    std::vector<std::string> journaled() const {
        std::vector<std::string> out;
        for (auto& record : replay_journal(folder / journal_name).records)
            if (record.fingerprint == fingerprint) out.push_back(record.edit);
        return out;
    }
    // The row as the next start reads it, once the store thread has let go of the catalog.
    std::optional<Record> row() const {
        for (int k = 0; k < 1500; ++k) {
            if (auto opened = Catalog::open(folder)) {
                Store store(std::move(*opened));
                return store.catalog.get(fingerprint).value();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the catalog is still held";
        return std::nullopt;
    }
};

// The stored edit as read whole; none when it isn't.
std::optional<Edit> whole(const std::string& text) {
    auto edit = Edit::packed_from_json(text);
    if (!edit) return std::nullopt;
    return std::move(*edit);
}

}  // namespace

// The fixtures are what they say: each reads to its fills' headers, only the sound one whole.
TEST(WholeRead, Fixtures) {
    for (const auto& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const auto text = stored_text(f.png);
        EXPECT_TRUE(Edit::outline_from_json(text));
        EXPECT_EQ(whole(text).has_value(), f.whole);
    }
}

// A Develop change and a rating made while another window held the catalog, the photo showing
// no edit: once the catalog opens, a stored edit that doesn't read whole stays byte for byte with
// the rating set in its text, and the change is refused and said; a sound one stays too, the
// change kept beside it in its history.
TEST(WholeRead, ABlindChange) {
    for (const auto& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const auto text = stored_text(f.png);
        Catalogued c(text, 1000);
        const EnvVar data_home("XDG_DATA_HOME", (c.dir / "data").string());
        std::optional<Store> other(Catalog::open(c.folder).value());
        store_test::Shown shown;
        auto store = thread::start(c.dir.path(), false, shown.ui());
        std::promise<void> asked;
        ASSERT_TRUE(ask_waiting(*store, [&](const FlushAck&) { asked.set_value(); }));
        asked.get_future().wait();
        EXPECT_EQ(load_edit(*store, c.photo), std::nullopt);
        save_marks(*store, {c.photo.string()}, Marks{4, std::nullopt});
        save_edit(*store, c.photo, exposed(2.0f));
        other.reset();
        ASSERT_TRUE(store_test::eventually([&] { return flush(*store, 30); }));
        const auto journaled = c.journaled();
        store.reset();
        const auto row = c.row().value();
        const auto all = shown.all();
        if (f.whole) {
            const auto edit = whole(row.edit).value();
            EXPECT_EQ(edit.develop.exposure, 1.5f);
            EXPECT_EQ(edit.rating, 4);
            EXPECT_EQ(edit.masks.size(), 1u);
            EXPECT_NE(all.find("The saved edit of p0.jpg couldn't be read when it was changed"), std::string::npos)
                << all;
            continue;
        }
        EXPECT_TRUE(row.edit == rated_text(text, 4)) << "the stored edit was written over";
        EXPECT_NE(all.find("The change to p0.jpg isn't saved over its saved edit, which can't be read: "),
                  std::string::npos)
            << all;
        // Nothing for a next start to replay over it.
        for (const auto& line : journaled) EXPECT_TRUE(line == text || line == rated_text(text, 4));
    }
}

// A rescue file's blind change with a rating: the same at the start that takes it in.
TEST(WholeRead, ARescuedEntry) {
    for (const auto& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const auto text = stored_text(f.png);
        Catalogued c(text, 1000);
        {
            Store store(Catalog::open(c.folder).value());
            rescue_file::Entry blind;
            blind.record = Record{c.fingerprint, "p0.jpg", c.photo.string(), 2000, exposed(2.0f).to_pretty_json().value()};
            blind.blind = true;
            blind.marks = Marks{2, std::nullopt};
            auto applied = apply_rescued(store, blind);
            ASSERT_TRUE(applied) << applied.error().full();
            ASSERT_TRUE(applied->told);
            if (f.whole) {
                EXPECT_TRUE(applied->told->starts_with("The saved edit of p0.jpg couldn't be read when it was changed"))
                    << *applied->told;
            } else {
                EXPECT_TRUE(applied->told->starts_with(
                    "The change to p0.jpg isn't saved over its saved edit, which can't be read: "))
                    << *applied->told;
            }
        }
        for (const auto& line : c.journaled()) EXPECT_EQ(whole(line).has_value(), f.whole);
        const auto row = c.row().value();
        if (f.whole) {
            const auto edit = whole(row.edit).value();
            EXPECT_EQ(edit.develop.exposure, 1.5f);
            EXPECT_EQ(edit.rating, 2);
            EXPECT_EQ(edit.masks.size(), 1u);
        } else {
            EXPECT_TRUE(row.edit == rated_text(text, 2)) << "the stored edit was written over";
        }
    }
}

// A newer entry in the photo's folder holding the fill, over the catalog's readable edit: one
// that doesn't read whole is said and leaves the catalog's as it is, for every load; a sound one
// is taken in.
TEST(WholeRead, APhotoFolderEntry) {
    for (const auto& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const auto text = stored_text(f.png);
        const auto catalogs = exposed(0.4f).to_pretty_json().value();
        Catalogued c(catalogs, 1000);
        folder_file::FolderFile file;
        file.photos["p0.jpg"] = folder_file::Entry{c.fingerprint, 5000, vantrel_core::json::parse(text).value()};
        ASSERT_TRUE(folder_file::write(c.photo.parent_path(), file));
        {
            Store store(Catalog::open(c.folder).value());
            for (const auto reading : {vantrel_core::edit::FillReading::header_only, vantrel_core::edit::FillReading::whole}) {
                auto loaded = Catalog::load_edit(store, c.photo, reading);
                ASSERT_TRUE(loaded) << loaded.error().full();
                ASSERT_TRUE(*loaded);
                EXPECT_EQ((*loaded)->develop.exposure, f.whole ? 1.5f : 0.4f);
            }
            // A rating set now goes onto the edit that shows.
            auto rated = Catalog::set_rating_and_flag(store, c.photo, 5, std::nullopt);
            ASSERT_TRUE(rated) << rated.error().full();
            EXPECT_EQ(rated->develop.exposure, f.whole ? 1.5f : 0.4f);
            if (f.whole) {
                EXPECT_TRUE(store.unreadable_to_tell.empty());
            } else {
                ASSERT_EQ(store.unreadable_to_tell.size(), 1u);
                EXPECT_TRUE(store.unreadable_to_tell[0].starts_with("The edit of p0.jpg in .vantrel can't be read: "))
                    << store.unreadable_to_tell[0];
            }
        }
        for (const auto& line : c.journaled()) EXPECT_TRUE(whole(line)) << "a journal line that doesn't read whole";
        const auto edit = whole(c.row().value().edit).value();
        EXPECT_EQ(edit.develop.exposure, f.whole ? 1.5f : 0.4f);
        EXPECT_EQ(edit.rating, 5);
    }
}
