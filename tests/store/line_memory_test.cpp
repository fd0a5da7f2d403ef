// A line of our own files is read in place: taking a large edit or history out of its line holds
// the text once beside the line, not the copies a JSON reader makes while it reads.
#include "catalog_helpers.hpp"
#include "store/catalog/history_journal.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/journal_steps.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/record_json.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/waiting.hpp"
#include "store/folder_file_cache.hpp"
#include "temp_folder.hpp"
#include "records/edit/edit.hpp"
#include "store/thread/edit_store.hpp"
#include "support/env_var.hpp"
#include "support/new_peak.hpp"
#include "shown_ui.hpp"

#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <sqlite3.h>

using test_support::peak_of;

using namespace vantrel_store::catalog;
namespace json = vantrel_core::json;

TEST(LineMemory, ALargeTextIsHeldOnceBesideItsLine) {
    // An edit's text quotes its keys: read from a record, every quote comes escaped.
    std::string edit = "{\"masks\":[{\"paint\":\"";
    edit += std::string(std::size_t{32} << 20, 'A');
    edit += "\"}]}";
    const auto size = static_cast<std::int64_t>(edit.size());
    const auto record_line = journal_line(store_test::record("f", 1, edit));
    const auto history_line = checked_line(history_to_line_json({"f", 1, edit}));
    const std::vector<std::pair<const char*, std::function<bool()>>> reads{
        {"a record of the edit journal",
         [&] { return parse_journal_line(std::string_view(record_line).substr(0, record_line.size() - 1)).has_value(); }},
        {"a line of the history journal",
         [&] { return parse_history_line(std::string_view(history_line).substr(0, history_line.size() - 1)).has_value(); }},
    };
    for (const auto& [what, read] : reads) {
        bool usable = false;
        const auto bytes = peak_of([&] { usable = read(); });
        EXPECT_TRUE(usable) << what;
        // The text taken out, and small change.
        EXPECT_LT(bytes, size + (std::int64_t{1} << 20)) << what << ": " << (bytes >> 20) << " MiB at the peak";
    }
}

namespace {

// An edit whose one mask holds a grey fill of side × side.
std::string fill_edit_text(std::uint32_t side) {
    using namespace vantrel_core::edit;
    Mask mask;
    mask.id = 1;
    mask.kind = MaskKind::Subject;
    std::vector<std::uint8_t> pixels(std::size_t{side} * side, 128);
    mask.paint.push_back(std::make_shared<const PaintOp>(PaintOp{*Fill::make(side, side, std::move(pixels))}));
    Edit edit;
    edit.rating = 3;
    edit.masks.push_back(std::move(mask));
    return edit.to_compact_json();
}

}  // namespace

TEST(LineMemory, AFillIsNotDecodedWhereOnlyWhetherItsEditReadsCounts) {
    // Its pixels take 16 MiB; its PNG, of one grey, a few KiB.
    const std::uint32_t side = 4096;
    const auto pixels = std::int64_t{side} * side;
    const auto text = fill_edit_text(side);
    store_test::TempFolder dir;
    const rescue_file::Places places{dir / "Catalog", std::nullopt, dir / "tmp"};
    std::filesystem::create_directories(dir / "tmp");
    ASSERT_EQ(rescue_file::keep({{store_test::record("f", 1, text), std::nullopt, 0, false}}, places).entries, 1u);
    const auto file = rescue_file::find(places).at(0);

    std::size_t entries = 0;
    const auto rescued = peak_of([&] { entries = rescue_file::read(file, dir / "Catalog").value().size(); });
    EXPECT_EQ(entries, 1u);
    EXPECT_LT(rescued, pixels / 4) << (rescued >> 20) << " MiB at the peak";

    // The photo counts as edited without its fill decoded.
    auto catalog = Catalog::open(dir / "Catalog").value();
    ASSERT_TRUE(catalog.put(store_test::record("f", 1, text)).has_value());
    CatalogStatus status;
    const auto counted = peak_of([&] { status = catalog.count_photos(); });
    EXPECT_EQ(status.photo_count, 1u);
    EXPECT_LT(counted, pixels / 4) << (counted >> 20) << " MiB at the peak";

    // Shown, it is decoded whole.
    auto shown = vantrel_core::edit::Edit::from_json(text);
    ASSERT_TRUE(shown.has_value());
    const auto& fill = std::get<vantrel_core::edit::Fill>(shown->masks.at(0).paint.at(0)->value);
    EXPECT_EQ(fill.width(), side);
    EXPECT_EQ(fill.pixels()[pixels - 1], 128);
}

// An edit kept to be shown (a rescued one waiting to be written, a saved one loaded) holds its
// fill as the PNG it was read from: the fill is checked to its last row but its pixels go.
TEST(LineMemory, AnEditKeptToBeShownHoldsItsFillWithoutItsPixels) {
    using vantrel_core::edit::Edit;
    using vantrel_core::edit::Fill;
    const std::uint32_t side = 4096;
    const auto pixels = std::int64_t{side} * side;
    const auto text = fill_edit_text(side);
    const auto same_fill = *Fill::make(side, side, std::vector<std::uint8_t>(std::size_t(pixels), 128));
    store_test::TempFolder dir;
    const auto photo = dir / "photo.jpg";
    {
        std::ofstream(photo) << "pixels of the photo";
    }
    const rescue_file::Places places{dir / "Catalog", std::nullopt, dir / "tmp"};
    std::filesystem::create_directories(dir / "tmp");
    ASSERT_EQ(rescue_file::keep({{store_test::record("f", 1, text), std::nullopt, 0, false}}, places).entries, 1u);
    auto entry = rescue_file::read(rescue_file::find(places).at(0), dir / "Catalog").value().at(0);
    Store slot(Catalog::open(dir / "Catalog").value());
    ASSERT_TRUE(Catalog::save_edit(slot, photo, Edit::from_json(text).value()).has_value());

    const struct {
        const char* name;
        std::function<std::optional<Edit>()> keep;
    } cases[] = {
        {"a rescued edit that waits", [&] { return waiting_for(entry).edit; }},
        {"a saved edit loaded", [&] { return Catalog::load_edit(slot, photo).value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Edit> kept;
        const auto bytes = peak_of([&] { kept = c.keep(); });
        ASSERT_TRUE(kept);
        EXPECT_LT(bytes, pixels / 4) << (bytes >> 20) << " MiB at the peak";
        EXPECT_EQ(kept->rating, 3);
        EXPECT_TRUE(std::get<Fill>(kept->masks.at(0).paint.at(0)->value) == same_fill);
    }
}

namespace {

// An edit of one stroke of `count` points spread over the photo, and that stroke.
std::pair<vantrel_core::edit::Edit, vantrel_core::edit::Stroke> stroke_edit(std::size_t count) {
    using namespace vantrel_core::edit;
    Stroke stroke;
    stroke.radius = 10;
    stroke.points.resize(count);
    for (std::size_t i = 0; i < stroke.points.size(); ++i)
        stroke.points[i] = {static_cast<std::uint16_t>(i * 7919), static_cast<std::uint16_t>(i * 104729)};
    Mask mask;
    mask.id = 1;
    mask.paint.push_back(std::make_shared<const PaintOp>(PaintOp{stroke}));
    Edit edit;
    edit.masks.push_back(std::move(mask));
    return {std::move(edit), std::move(stroke)};
}

}  // namespace

TEST(LineMemory, AStrokesPointsAreReadOnceIntoThePoints) {
    using namespace vantrel_core::edit;
    const auto [edit, stroke] = stroke_edit(std::size_t{3} << 20);
    const auto text = edit.to_compact_json();
    const auto points_bytes = static_cast<std::int64_t>(stroke.points.size() * sizeof(Stroke::Point));
    // The points' text once, while the points fill.
    const auto points_text = points_bytes / 3 * 4;

    std::optional<Edit> read;
    const auto bytes = peak_of([&] {
        auto r = Edit::from_json(text);
        if (r) read = std::move(*r);
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(std::get<Stroke>(read->masks.at(0).paint.at(0)->value).points, stroke.points);
    EXPECT_LT(bytes, points_text + points_bytes + (std::int64_t{1} << 20)) << (bytes >> 20) << " MiB at the peak";
}

TEST(LineMemory, AStrokesPointsTextIsReadInPlace) {
    using namespace vantrel_core::edit;
    const auto [edit, stroke] = stroke_edit(std::size_t{3} << 20);
    const auto text = edit.to_compact_json();
    const auto points_bytes = static_cast<std::int64_t>(stroke.points.size() * sizeof(Stroke::Point));

    // Whole: the points alone, their text read where it stands.
    std::optional<Edit> whole;
    const auto whole_peak = peak_of([&] { whole = Edit::from_json(text).value(); });
    EXPECT_EQ(std::get<Stroke>(whole->masks.at(0).paint.at(0)->value).points, stroke.points);
    EXPECT_LT(whole_peak, points_bytes + (std::int64_t{1} << 20)) << (whole_peak >> 20) << " MiB at the peak";
    // To the fills' headers: the points are checked, not held.
    std::optional<Edit> outline;
    const auto outline_peak = peak_of([&] { outline = Edit::outline_from_json(text).value(); });
    EXPECT_TRUE(std::get<Stroke>(outline->masks.at(0).paint.at(0)->value).points.empty());
    EXPECT_EQ(std::get<Stroke>(outline->masks.at(0).paint.at(0)->value).radius, 10.0f);
    EXPECT_LT(outline_peak, std::int64_t{1} << 20) << (outline_peak >> 20) << " MiB at the peak";
    // And refused as a whole read refuses it.
    auto broken = text;
    broken[broken.find("\"points\":\"") + 20] = '*';
    const auto refused_whole = Edit::from_json(broken);
    const auto refused_outline = Edit::outline_from_json(broken);
    ASSERT_FALSE(refused_whole);
    ASSERT_FALSE(refused_outline);
    EXPECT_EQ(refused_outline.error().message(), refused_whole.error().message());
}

// Counting the photos with edits reads each row where SQLite holds it.
TEST(LineMemory, CountingThePhotosHoldsNoCopyOfAnEdit) {
    store_test::TempFolder dir;
    auto catalog = Catalog::open(dir / "Catalog").value();
    const auto text = stroke_edit(std::size_t{3} << 20).first.to_compact_json();
    ASSERT_TRUE(catalog.put(store_test::record("large", 1, text)).has_value());
    CatalogStatus status;
    const auto bytes = peak_of([&] { status = catalog.count_photos(); });
    EXPECT_EQ(status.photo_count, 1u);
    EXPECT_LT(bytes, std::int64_t{1} << 20) << (bytes >> 20) << " MiB at the peak";
}

TEST(LineMemory, SqliteHoldsALargeEditOnlyWhileItIsWrittenOrRead) {
    store_test::TempFolder dir;
    auto catalog = Catalog::open(dir / "Catalog").value();
    const std::string edit = "{\"preset\":\"" + std::string(std::size_t{32} << 20, 'p') + "\"}";
    const auto size = static_cast<std::int64_t>(edit.size());
    ASSERT_TRUE(catalog.put(store_test::record("small", 1)).has_value());
    const auto before = sqlite3_memory_used();
    (void)sqlite3_memory_highwater(1);
    ASSERT_TRUE(catalog.put(store_test::record("large", 1, edit)).has_value());
    // The row as SQLite builds it, not a copy of the text beside it.
    EXPECT_LT(sqlite3_memory_highwater(0) - before, size + size / 2) << "writing";
    (void)sqlite3_memory_highwater(1);
    const auto read = catalog.get("large");
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->edit, edit);
    // Read into the record's text, not first into a copy of SQLite's.
    EXPECT_LT(sqlite3_memory_highwater(0) - before, std::int64_t{4} << 20) << "reading";
    // Neither statement keeps the room it took for the text.
    EXPECT_LT(sqlite3_memory_used() - before, std::int64_t{4} << 20) << "after";
}

namespace {

// An edit text of about `bytes` whose every other byte is a quote, escaped in its line.
std::string quoted_text(std::size_t bytes) {
    std::string text = "{\"k\":\"";
    for (std::size_t i = 0; i < bytes / 2; ++i) text += "a\"";
    return text + "\"}";
}

}  // namespace

TEST(LineMemory, ALineIsWrittenInOneTextOfItsSize) {
    store_test::TempFolder dir;
    const auto record = store_test::record("f", 1, quoted_text(std::size_t{8} << 20));
    const auto line_bytes = static_cast<std::int64_t>(journal_line(record).size());
    auto journal = Journal::open(dir / "edits.journal").value();
    const auto edit_line = peak_of([&] { ASSERT_TRUE(journal.append(record)); });
    // A large edit's line is written in pieces, byte for byte the line it would be.
    EXPECT_LT(edit_line, std::int64_t{4} << 20) << (edit_line >> 20) << " MiB at the peak";
    std::ifstream written(dir / "edits.journal", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(written), {}) == journal_line(record));
    EXPECT_EQ(replay_journal(dir / "edits.journal").records.size(), 1u);

    // A journal that holds a little more already: the line appended doesn't double it.
    const JournaledHistory other{"gg", 1, record.edit};
    store_test::write_bytes(dir / "history.journal", checked_line(history_to_line_json(other)));
    auto histories = HistoryJournal::open(dir / "history.journal").value();
    const JournaledHistory history{"f", 1, record.edit};
    const auto history_line = peak_of([&] { ASSERT_TRUE(histories.append(history)); });
    EXPECT_LT(history_line, line_bytes + (std::int64_t{1} << 20)) << (history_line >> 20) << " MiB at the peak";
    // The next one does: the journal is made again of its newest lines, as they are.
    const JournaledHistory newer{"f", 2, record.edit};
    const auto rewritten = peak_of([&] { ASSERT_TRUE(histories.append(newer)); });
    EXPECT_LT(rewritten, 3 * line_bytes + (std::int64_t{1} << 20)) << (rewritten >> 20) << " MiB at the peak";
    EXPECT_EQ(replay_history_journal(dir / "history.journal").histories, (std::vector<JournaledHistory>{other, newer}));
    EXPECT_EQ(std::filesystem::file_size(dir / "history.journal"),
              checked_line(history_to_line_json(other)).size() + checked_line(history_to_line_json(newer)).size());
}

// What a line gives is taken on without its line: a large history or edit is held once.
TEST(LineMemory, WhatALineGivesGoesOnWithoutTheLine) {
    store_test::TempFolder dir;
    const std::string text(std::size_t{32} << 20, 'h');
    const auto size = static_cast<std::int64_t>(text.size());
    const auto held_now = [] { return test_support::new_peak::held.load(); };

    store_test::write_bytes(dir / "history.journal", checked_line(history_to_line_json({"f", 1, text})));
    std::int64_t held_in_take = 0;
    const auto history_peak = peak_of([&] {
        auto read = replay_history_journal(dir / "history.journal", [&](JournaledHistory history) -> base::Result<void> {
            held_in_take = held_now();
            EXPECT_EQ(history.data.size(), text.size());
            return {};
        });
        EXPECT_TRUE(read);
    });
    EXPECT_LT(held_in_take, size + (std::int64_t{1} << 20)) << "a history: " << (held_in_take >> 20) << " MiB";
    // Found for its photo and stamp without its text: the line and the text, once.
    EXPECT_LT(history_peak, 2 * size + (std::int64_t{1} << 20)) << (history_peak >> 20) << " MiB at the peak";

    const auto edit = "{\"preset\":\"" + text + "\"}";
    store_test::write_bytes(dir / "edits.journal", journal_line(store_test::record("f", 1, edit)));
    held_in_take = 0;
    const auto edit_peak = peak_of([&] {
        auto read = replay_journal(dir / "edits.journal", [&](Record record, std::uint64_t) {
            held_in_take = held_now();
            EXPECT_EQ(record.edit, edit);
        });
        EXPECT_TRUE(read);
    });
    EXPECT_LT(held_in_take, size + (std::int64_t{1} << 20)) << "an edit: " << (held_in_take >> 20) << " MiB";
    // Taken out of its line in the line's own room.
    EXPECT_LT(edit_peak, size + (std::int64_t{1} << 20)) << "an edit: " << (edit_peak >> 20) << " MiB at the peak";

    const rescue_file::Places places{dir / "Catalog", std::nullopt, dir / "tmp"};
    std::filesystem::create_directories(dir / "tmp");
    ASSERT_EQ(rescue_file::keep({{store_test::record("f", 1, edit), std::nullopt, 0, false}}, places).entries, 1u);
    held_in_take = 0;
    (void)peak_of([&] {
        auto read = rescue_file::read_each(rescue_file::find(places).at(0), dir / "Catalog", [&](rescue_file::Entry entry) {
            held_in_take = held_now();
            EXPECT_EQ(entry.record.edit, edit);
        });
        EXPECT_TRUE(read);
    });
    EXPECT_LT(held_in_take, size + (std::int64_t{1} << 20)) << "a rescued edit: " << (held_in_take >> 20) << " MiB";
}

TEST(LineMemory, SqliteTakesALargeHistoryWithoutACopyOfIt) {
    store_test::TempFolder dir;
    auto catalog = Catalog::open(dir / "Catalog").value();
    const std::string data(std::size_t{32} << 20, 's');
    const auto size = static_cast<std::int64_t>(data.size());
    ASSERT_TRUE(upsert_history(catalog.connection, "small", 1, "{}").has_value());
    const auto before = sqlite3_memory_used();
    (void)sqlite3_memory_highwater(1);
    ASSERT_TRUE(upsert_history(catalog.connection, "large", 1, data).has_value());
    // The row as SQLite builds it, not a copy of the text beside it.
    EXPECT_LT(sqlite3_memory_highwater(0) - before, size + size / 2);
}

// Taking a rescued edit in and reading a photo's marks never inflate its fills: for a large fill
// that takes seconds of a start, while the window waits for its marks and a quit for the thread.
TEST(LineMemory, TakingARescuedEditInAndReadingMarksLeaveItsFillsUnread) {
    const std::uint32_t side = 4096;
    const auto pixels = std::int64_t{side} * side;
    const auto text = fill_edit_text(side);
    store_test::TempFolder dir;
    Store store(Catalog::open(dir / "Catalog").value());
    const auto photo = dir / "a.jpg";
    store_test::write_bytes(photo, "pixels");
    const auto key = store.catalog.fingerprint_of(photo).value();

    rescue_file::Entry entry{store_test::record(key, 1, text), std::nullopt, 0, false};
    base::Result<Applied> applied;
    const auto taken = peak_of([&] { applied = apply_rescued(store, entry); });
    ASSERT_TRUE(applied && applied->changed);
    EXPECT_LT(taken, pixels / 4) << (taken >> 20) << " MiB at the peak";
    ASSERT_EQ(store.catalog.get(key).value().value().edit, text);

    std::optional<vantrel_core::edit::Edit> marks;
    const auto read = peak_of([&] {
        marks = Catalog::load_edit(store, photo, vantrel_core::edit::FillReading::header_only).value();
    });
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->rating, 3);
    EXPECT_LT(read, pixels / 4) << (read >> 20) << " MiB at the peak";

    // Shown, the fill is whole: its pixels, packed until drawn.
    const auto shown = Catalog::load_edit(store, photo).value();
    ASSERT_TRUE(shown);
    const auto& fill = std::get<vantrel_core::edit::Fill>(shown->masks.at(0).paint.at(0)->value);
    EXPECT_EQ(fill.width(), side);
    EXPECT_TRUE(fill == *vantrel_core::edit::Fill::make(side, side, std::vector<std::uint8_t>(std::size_t(pixels), 128)));
}

// An edit read from a text handed over keeps a large stroke's points as their text in it: the
// text alone, not the points decoded beside it.
TEST(LineMemory, AStrokeReadFromAHandedOverTextHoldsNoPoints) {
    using namespace vantrel_core::edit;
    const auto [edit, stroke] = stroke_edit(std::size_t{3} << 20);
    const auto points_bytes = static_cast<std::int64_t>(stroke.points.size() * sizeof(Stroke::Point));
    const std::atomic<bool> never{false};
    const struct {
        const char* name;
        std::function<json::Result<Edit>(std::shared_ptr<const std::string>)> read;
    } cases[] = {
        {"whole", [](std::shared_ptr<const std::string> t) { return Edit::from_json(std::move(t)); }},
        {"packed", [&](std::shared_ptr<const std::string> t) { return Edit::packed_from_json(std::move(t), never); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = std::make_shared<const std::string>(edit.to_compact_json());
        std::optional<Edit> read;
        const auto bytes = peak_of([&] {
            auto r = c.read(std::move(text));
            if (r) read = std::move(*r);
        });
        ASSERT_TRUE(read);
        const auto& held = std::get<Stroke>(read->masks.at(0).paint.at(0)->value);
        EXPECT_TRUE(held.is_packed());
        EXPECT_TRUE(held.points.empty());
        EXPECT_LT(bytes, points_bytes / 16) << (bytes >> 20) << " MiB at the peak";
        EXPECT_TRUE(held == stroke);
    }
}

namespace {

// A store thread on a catalog of its own, and a photo for it.
struct StoreThread {
    store_test::TempFolder dir;
    test_support::EnvVar data{"XDG_DATA_HOME", (dir / "data").string()};
    store_test::Shown shown;
    std::optional<vantrel_store::EditStore> store = vantrel_store::thread::start(dir.path(), true, shown.ui());
    std::filesystem::path photo = dir / "photos" / "a.jpg";
    StoreThread() {
        std::filesystem::create_directories(dir / "photos");
        store_test::write_bytes(photo, "pixels");
    }
};

}  // namespace

// The asker of a saved edit, shown in the library, holds its text, not the points beside it.
TEST(LineMemory, AnEditAskedOfTheStoreThreadHoldsItsTextWithoutItsStrokesPoints) {
    using namespace vantrel_core::edit;
    StoreThread thread;
    ASSERT_TRUE(thread.store);
    auto& store = thread.store;
    const auto& photo = thread.photo;
    const auto [edit, stroke] = stroke_edit(std::size_t{3} << 20);
    const auto points_bytes = static_cast<std::int64_t>(stroke.points.size() * sizeof(Stroke::Point));
    const auto text_bytes = static_cast<std::int64_t>(edit.to_compact_json().size());
    vantrel_store::save_edit(*store, photo, edit);
    ASSERT_TRUE(vantrel_store::flush(*store, 30));

    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed);
        std::optional<Edit> read;
        const auto bytes = peak_of([&] { read = vantrel_store::load_edit(*store, photo, nullptr, packed); });
        ASSERT_TRUE(read);
        const auto& held = std::get<Stroke>(read->masks.at(0).paint.at(0)->value);
        EXPECT_TRUE(held.is_packed());
        EXPECT_TRUE(held == stroke);
        EXPECT_LT(bytes, text_bytes + points_bytes / 4) << (bytes >> 20) << " MiB at the peak";
    }
}

// The library's marks of a photo whose large edit was just read for its thumbnail come without
// reading that edit again, until the row changes.
TEST(LineMemory, MarksAfterARead) {
    using namespace vantrel_core::edit;
    StoreThread thread;
    ASSERT_TRUE(thread.store);
    auto& store = thread.store;
    const auto& photo = thread.photo;
    auto edit = stroke_edit(std::size_t{1} << 20).first;
    edit.rating = 3;
    vantrel_store::save_edit(*store, photo, edit);
    ASSERT_TRUE(vantrel_store::flush(*store, 30));
    const auto marks = [&] { return vantrel_store::load_marks(*store, {photo.string()}).at(0).value_or(Marks{}).rating; };

    ASSERT_TRUE(vantrel_store::load_edit(*store, photo, nullptr, true));
    std::optional<std::uint8_t> rating;
    const auto bytes = peak_of([&] { rating = marks(); });
    EXPECT_EQ(rating, 3);
    EXPECT_LT(bytes, std::int64_t{1} << 20) << (bytes >> 20) << " MiB at the peak";

    ASSERT_TRUE(vantrel_store::load_edit(*store, photo, nullptr, true));
    edit.rating = 1;
    vantrel_store::save_edit(*store, photo, edit);
    ASSERT_TRUE(vantrel_store::flush(*store, 30));
    EXPECT_EQ(marks(), 1);
}

// A rescued edit is decoded in its line's own room: its take-in holds the line's text once,
// however the edit's quotes and spaces were escaped in it.
TEST(LineMemory, ARescuedEditIsDecodedInItsLinesRoom) {
    const auto edit = stroke_edit(std::size_t{4} << 20).first;
    const std::vector<std::pair<const char*, std::string>> texts{
        {"compact", edit.to_compact_json()},
        {"pretty", edit.to_pretty_json().value()},
    };
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        store_test::TempFolder dir;
        const rescue_file::Places places{dir / "Catalog", std::nullopt, dir / "tmp"};
        std::filesystem::create_directories(dir / "tmp");
        ASSERT_EQ(rescue_file::keep({{store_test::record("f", 1, text), std::nullopt, 0, false}}, places).entries, 1u);
        const auto file = rescue_file::find(places).at(0);
        const auto line = static_cast<std::int64_t>(std::filesystem::file_size(file));
        bool same = false;
        const auto peak = peak_of([&] {
            auto read = rescue_file::read_each(file, dir / "Catalog",
                                               [&](rescue_file::Entry entry) { same = entry.record.edit == text; });
            EXPECT_TRUE(read);
        });
        EXPECT_TRUE(same);
        // The line, whose room the edit takes over, and small change.
        EXPECT_LT(peak, line + (std::int64_t{1} << 20))
            << (peak >> 20) << " MiB at the peak, the line " << (line >> 20) << " MiB";
    }
}

// A photo rated in the library after a large edit: each rating saved the whole edit again, and the
// next open makes the history's steps from those saves. The history holds the stroke once, and so
// does the work, beside the line it reads.
TEST(LineMemory, StepsFromTheJournalHoldALargeStrokeOnce) {
    using namespace vantrel_core::edit;
    store_test::TempFolder dir;
    auto [edit, stroke] = stroke_edit(std::size_t{3} << 20);
    const auto size = static_cast<std::int64_t>(edit.to_compact_json().size());
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "after a history the editor stored" : "no stored history");
        const auto folder = dir / (stored ? "stored" : "none");
        auto catalog = Catalog::open(folder).value();
        if (stored) {
            Edit other = edit;
            other.develop.exposure = 1;
            EditHistory history(Step{1, "Opened", other, std::nullopt});
            history.push(Step{2, "Paint", edit, std::nullopt});
            ASSERT_TRUE(upsert_history(catalog.connection, "f", 2, history.to_json()));
        }
        std::string lines;
        JournalIndex index;
        for (std::uint8_t rating = 1; rating <= 3; ++rating) {
            Edit rated = edit;
            rated.rating = rating;
            if (rating == 3) rated.develop.contrast = 20;
            index["f"].push_back(lines.size());
            lines += journal_line(store_test::record("f", 2 + rating, rated.to_compact_json()));
        }
        store_test::write_bytes(folder / "steps.journal", lines);
        std::uint64_t changed = 0;
        const auto bytes = peak_of([&] { changed = add_journal_steps(catalog.connection, folder / "steps.journal", index).value(); });
        EXPECT_EQ(changed, 1u);
        EXPECT_LT(bytes, 2 * size + (std::int64_t{1} << 20)) << (bytes >> 20) << " MiB at the peak, the edit " << (size >> 20) << " MiB";

        const auto text = catalog.load_history("f").value().value().json;
        EXPECT_EQ(text.find(R"("op":"stroke")"), text.rfind(R"("op":"stroke")"));
        const auto history = EditHistory::from_json(text);
        ASSERT_TRUE(history);
        const auto& steps = history->steps();
        // A rating alone amends the step it was set on.
        ASSERT_EQ(steps.size(), stored ? 3u : 2u);
        EXPECT_EQ(steps.back().edit.develop.contrast, 20.0f);
        EXPECT_EQ(steps.back().edit.rating, 3);
        EXPECT_EQ(steps[steps.size() - 2].edit.rating, 2);
        EXPECT_EQ(std::get<Stroke>(steps.back().edit.masks.at(0).paint.at(0)->value).points, stroke.points);
    }
}

// A rating set in a folder whose edit file holds large edits: the file is merged where the cache
// holds it and written in pieces, neither copied nor held as one text.
TEST(LineMemory, ASaveIntoALargeFolderFileHoldsNoCopyOfIt) {
    store_test::TempFolder dir;
    const auto text = stroke_edit(std::size_t{1} << 18).first.to_compact_json();
    std::vector<Record> records;
    for (int i = 0; i < 16; ++i)
        records.push_back(Record{"f" + std::to_string(i), "p" + std::to_string(i) + ".jpg", "", 1, text});
    ASSERT_TRUE(vantrel_store::folder_file::FolderFile::merge_records(dir.path(), records));
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(dir / ".vantrel"));
    vantrel_store::folder_file::Cache cache;
    ASSERT_TRUE(cache.read(dir.path()).value());
    const auto bytes = peak_of([&] { ASSERT_TRUE(cache.merge_records(dir.path(), {Record{"f3", "p3.jpg", "", 2, R"({"rating":5})"}})); });
    // An edit's string at most, as the writer hands it on.
    EXPECT_LT(bytes, std::int64_t{4} << 20) << (bytes >> 20) << " MiB at the peak, the file " << (size >> 20) << " MiB";
    const auto file = cache.read(dir.path()).value();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->photos.size(), 16u);
    EXPECT_EQ(vantrel_core::json::to_compact_text(file->photos.at("p3.jpg").edit), R"({"rating":5})");
    // What was written reads back as the file held.
    EXPECT_EQ(*vantrel_store::folder_file::FolderFile::read(dir.path()).value(), *file);
}
