// A stored edit this build can't read (its fills together past the limit, a value a newer version
// wrote) is kept as it is: loads show the default edit with its marks and say why once, its
// rating and flag are set in its text with every other byte kept, and no save, paste or change
// made without it replaces it, whichever way it comes (the thread, a blind change, a rescue
// file). Text that is no edit's at all is damage, and is handled as before.
#include "catalog_helpers.hpp"
#include "fill_fixtures.hpp"
#include "history_helpers.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/png_fixture.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/catalog/waiting.hpp"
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

// An edit of exposure 1.5, three stars and a pick, with `masks` as its masks' text.
std::string stored_with_masks(const std::string& masks) {
    Edit edit;
    edit.develop.exposure = 1.5f;
    edit.rating = 3;
    edit.flag = PhotoFlag::Pick;
    std::string text = edit.to_pretty_json().value();
    const std::string none = "\"masks\": []";
    text.replace(text.find(none), none.size(), "\"masks\": " + masks);
    return text;
}

// Six grey fills of a 45 MP photo (8256 × 5504), 272 MB together: the build before read it.
std::string six_fills_of_45_mp() {
    const std::string fill = R"({"op": "fill", "size": [8256, 5504], "png": ")" +
                             vantrel_core::edit::masks::base64_encode(png_fixture::flat(8256, 5504, 128, 5504)) + "\"}";
    std::string paint;
    for (int i = 0; i < 6; ++i) paint += (i == 0 ? "" : ", ") + fill;
    return stored_with_masks("[{\"paint\": [" + paint + "]}]");
}

// A value only a newer version knows.
std::string with_a_newer_value() {
    std::string text = stored_with_masks("[]");
    const std::string none = "\"white_balance\": null";
    text.replace(text.find(none), none.size(), "\"white_balance\": \"daylight\"");
    return text;
}

// The stored text with its marks as given, every other byte as it was.
std::string marked(std::string text, int rating, std::string_view flag) {
    const auto r = text.find("\"rating\": 3");
    text.replace(r, 11, fmt::format("\"rating\": {}", rating));
    const auto f = text.find("\"flag\": \"pick\"");
    text.replace(f, 14, fmt::format("\"flag\": \"{}\"", flag));
    return text;
}

struct Unreadable {
    const char* name;
    std::string text;
    std::string reason;
};

std::vector<Unreadable> unreadable_edits() {
    return {{"six fills of 45 MP", six_fills_of_45_mp(), std::string(vantrel_core::edit::masks::fills_over_limit)},
            {"a newer version's value", with_a_newer_value(),
             "unknown variant `daylight`, expected one of `as_shot`, `auto`, `custom`, `preset`"}};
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

    explicit Catalogued(const std::string& text) {
        fs::create_directories(photo.parent_path());
        store_test::write_bytes(photo, "pixels of p0");
        Store store(Catalog::open(folder).value());
        fingerprint = store.catalog.fingerprint_of(photo).value();
        EXPECT_TRUE(store.catalog.put(Record{fingerprint, "p0.jpg", photo.string(), 1000, text}));
    }
    std::optional<Record> row(Store& store) { return store.catalog.get(fingerprint).value(); }
    // The row as the next start reads it, once the store thread has let go of the catalog.
    std::optional<Record> row() {
        for (int k = 0; k < 1500; ++k) {
            if (auto opened = Catalog::open(folder)) {
                Store store(std::move(*opened));
                return row(store);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the catalog is still held";
        return std::nullopt;
    }
};

PasteTools exposure_tools() {
    return {[](Edit& target, const Edit& source) { target.develop.exposure = source.develop.exposure; }, {}};
}

}  // namespace

TEST(UnreadableEdit, KeptWhateverTheCatalogIsAskedToDo) {
    for (const auto& u : unreadable_edits()) {
        SCOPED_TRACE(u.name);
        Catalogued c(u.text);
        Store store(Catalog::open(c.folder).value());
        for (int load = 0; load < 2; ++load) {
            auto loaded = Catalog::load_edit(store, c.photo);
            ASSERT_FALSE(loaded);
            EXPECT_TRUE(is_unreadable_edit(loaded.error()));
            EXPECT_NE(loaded.error().full().find(u.reason), std::string::npos) << loaded.error().full();
        }
        // Said once, naming the photo and why.
        ASSERT_EQ(store.unreadable_edits_to_tell.size(), 1u);
        EXPECT_TRUE(store.unreadable_edits_to_tell[0].starts_with(
            fmt::format("The saved edit of p0.jpg can't be read ({}): it is kept as it is", u.reason)))
            << store.unreadable_edits_to_tell[0];
        // Shown as the default edit with the stored marks.
        auto shown = Catalog::load_edit_to_show(store, c.photo).value();
        Edit expected = Edit::defaults();
        expected.rating = 3;
        expected.flag = PhotoFlag::Pick;
        EXPECT_EQ(shown.edit, expected);
        ASSERT_TRUE(shown.unreadable);

        // A save or a paste made without it is refused; it stays byte for byte.
        auto saved = Catalog::save_edit(store, c.photo, exposed(0.0f));
        ASSERT_FALSE(saved);
        EXPECT_TRUE(is_unreadable_edit(saved.error()));
        EXPECT_FALSE(Catalog::paste_onto(store, c.photo, exposed(2.0f), exposure_tools()));
        EXPECT_EQ(c.row(store)->edit, u.text);
        EXPECT_EQ(c.row(store)->updated_at, 1000);

        // Marks go into its text, the rest kept; it still can't be read, and still can't be saved over.
        auto rated = Catalog::set_rating_and_flag(store, c.photo, 9, PhotoFlag::Reject).value();
        EXPECT_EQ(rated.rating, 5);
        EXPECT_EQ(rated.flag, PhotoFlag::Reject);
        EXPECT_EQ(c.row(store)->edit, marked(u.text, 5, "reject"));
        EXPECT_GT(c.row(store)->updated_at, 1000);
        EXPECT_FALSE(Catalog::save_edit(store, c.photo, exposed(0.0f)));
        EXPECT_EQ(Catalog::load_edit_to_show(store, c.photo).value().edit->rating, 5);
        EXPECT_EQ(store.unreadable_edits_to_tell.size(), 1u);
    }
}

// Text that is no edit's at all (cut short, with no earlier copy anywhere) shows no edit and
// takes the next save, as it did.
TEST(UnreadableEdit, DamagedTextIsNoneAndTakesTheNextSave) {
    Catalogued c(R"({"rating": 3, "masks": [)");
    Store store(Catalog::open(c.folder).value());
    auto loaded = Catalog::load_edit(store, c.photo);
    ASSERT_TRUE(loaded) << loaded.error().full();
    EXPECT_FALSE(*loaded);
    EXPECT_TRUE(store.unreadable_edits_to_tell.empty());
    ASSERT_TRUE(Catalog::save_edit(store, c.photo, exposed(0.5f)));
    EXPECT_EQ(Catalog::load_edit(store, c.photo).value()->develop.exposure, 0.5f);
}

// From the library and Develop, through the store thread: the photo shows its stored marks, the
// keys 5 and 1 and an X reach its text, a Develop change and a paste are refused and said, and
// nothing waits afterwards.
TEST(UnreadableEdit, ThroughTheStoreThread) {
    for (const auto& u : unreadable_edits()) {
        SCOPED_TRACE(u.name);
        Catalogued c(u.text);
        store_test::Shown shown;
        const EnvVar data_home("XDG_DATA_HOME", (c.dir / "data").string());
        auto store = thread::start(c.dir.path(), false, shown.ui());
        ASSERT_TRUE(store);
        auto first = load_edit(*store, c.photo);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->rating, 3);
        EXPECT_EQ(first->flag, PhotoFlag::Pick);
        EXPECT_EQ(first->develop.exposure, 0.0f);
        EXPECT_EQ(unreadable_edit(*store, c.photo), u.reason);

        save_marks(*store, {c.photo.string()}, Marks{5, std::nullopt});
        ASSERT_TRUE(flush(*store, 30));
        EXPECT_EQ(load_edit(*store, c.photo)->rating, 5);
        save_marks(*store, {c.photo.string()}, Marks{1, std::nullopt});
        save_marks(*store, {c.photo.string()}, Marks{std::nullopt, PhotoFlag::Reject});
        // A Develop change made on the default edit it showed.
        Edit changed = *first;
        changed.develop.exposure = 0.7f;
        save_edit(*store, c.photo, changed);
        std::promise<std::vector<std::pair<fs::path, base::Error>>> pasted;
        ASSERT_TRUE(store->send(StoreRequest{StoreRequest::Paste{
            {c.photo}, exposed(2.0f), exposure_tools(),
            [&](std::vector<std::pair<fs::path, base::Error>> failed) { pasted.set_value(std::move(failed)); }}}));
        const auto failed = pasted.get_future().get();
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_TRUE(is_unreadable_edit(failed[0].second));
        // Refused, not waiting: the flush finds everything stored.
        ASSERT_TRUE(flush(*store, 30));
        const auto shown_now = load_edit(*store, c.photo);
        EXPECT_EQ(shown_now->rating, 1);
        EXPECT_EQ(shown_now->flag, PhotoFlag::Reject);
        // Said once when it was first loaded (in a notice when the refusal follows at once, which
        // would replace it on the status line), and the refused change in the status line, last.
        const auto note = fmt::format("The saved edit of p0.jpg can't be read ({})", u.reason);
        ASSERT_TRUE(store_test::eventually([&] {
            const auto said = shown.all();
            return said.find("status " + note) != std::string::npos ||
                   said.find("notice 1 saved edit can't be read|" + note) != std::string::npos;
        })) << shown.all();
        const auto all = shown.all();
        const auto refused = fmt::format("status The change to p0.jpg isn't saved over its saved edit, which can't be "
                                         "read: {}\n",
                                         u.reason);
        EXPECT_NE(all.find(refused), std::string::npos) << all;
        EXPECT_TRUE(all.ends_with(refused)) << all;
        EXPECT_EQ(all.find(note), all.rfind(note)) << "said twice: " << all;
        EXPECT_EQ(all.find("Edits can't be saved"), std::string::npos) << all;
        store.reset();
        EXPECT_EQ(c.row().value().edit, marked(u.text, 1, "reject"));
    }
}

// A change made while the catalog was held, when the photo showed no edit, is refused once the
// catalog opens; the marks made then go into the stored text.
// A history kept alone then goes the same way, never waiting for a catalog that won't take it.
TEST(UnreadableEdit, ABlindChangeNeverReplacesIt) {
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "an edit and marks" : "a history alone");
        const auto text = with_a_newer_value();
        Catalogued c(text);
        const EnvVar data_home("XDG_DATA_HOME", (c.dir / "data").string());
        std::optional<Store> other(Catalog::open(c.folder).value());
        store_test::Shown shown;
        auto store = thread::start(c.dir.path(), false, shown.ui());
        std::promise<void> asked;
        ASSERT_TRUE(ask_waiting(*store, [&](const FlushAck&) { asked.set_value(); }));
        asked.get_future().wait();
        EXPECT_EQ(load_edit(*store, c.photo), std::nullopt);
        if (edit) {
            save_marks(*store, {c.photo.string()}, Marks{4, std::nullopt});
            save_edit(*store, c.photo, exposed(2.0f));
        } else {
            save_history(*store, c.photo, store_test::stored_history(3));
        }
        other.reset();
        ASSERT_TRUE(store_test::eventually([&] { return flush(*store, 30); }));
        EXPECT_EQ(load_history(*store, c.photo), std::nullopt);
        store.reset();
        EXPECT_EQ(c.row().value().edit, edit ? marked(text, 4, "pick") : text);
        EXPECT_NE(shown.all().find("The change to p0.jpg isn't saved over its saved edit"), std::string::npos)
            << shown.all();
    }
}

// What a rescue file brings at a start: a blind change is refused and said, marks go into the
// stored text, and a newer edit made where it could be read is refused and said too: nothing
// replaces a stored edit this build can't read.
TEST(UnreadableEdit, RescuedEntriesOverIt) {
    const auto text = with_a_newer_value();
    Catalogued c(text);
    Store store(Catalog::open(c.folder).value());
    rescue_file::Entry blind;
    blind.record = Record{c.fingerprint, "p0.jpg", c.photo.string(), 2000, exposed(2.0f).to_pretty_json().value()};
    blind.blind = true;
    blind.marks = Marks{2, std::nullopt};
    auto applied = apply_rescued(store, blind);
    ASSERT_TRUE(applied) << applied.error().full();
    ASSERT_TRUE(applied->told);
    EXPECT_EQ(*applied->told, "The change to p0.jpg isn't saved over its saved edit, which can't be read: unknown variant "
                              "`daylight`, expected one of `as_shot`, `auto`, `custom`, `preset`");
    EXPECT_EQ(c.row(store)->edit, marked(text, 2, "pick"));

    rescue_file::Entry newer;
    newer.record = Record{c.fingerprint, "p0.jpg", c.photo.string(), c.row(store)->updated_at + 10,
                          exposed(0.3f).to_pretty_json().value()};
    auto over = apply_rescued(store, newer);
    ASSERT_TRUE(over) << over.error().full();
    ASSERT_TRUE(over->told);
    EXPECT_TRUE(over->told->starts_with("The change to p0.jpg isn't saved over its saved edit, which can't be read: "))
        << *over->told;
    EXPECT_FALSE(over->changed);
    EXPECT_EQ(c.row(store)->edit, marked(text, 2, "pick"));
}
