// Every path that writes over, or in place of, a photo's stored edit takes one decision, which
// reads both edits whole: a stored edit whose fill has a sound PNG header over rows that can't be
// read is kept byte for byte, an incoming one like it never takes a photo's place, and each
// refusal is said once by the path the user looks at. One table walks each path through every
// pairing of a sound and such a stored and incoming edit.
#include "catalog_helpers.hpp"
#include "fill_fixtures.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/salvage.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/catalog/waiting.hpp"
#include "store/catalog/write_over.hpp"
#include "store/folder_file.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

namespace fs = std::filesystem;
using namespace vantrel_store;
using namespace vantrel_store::catalog;
using vantrel_core::edit::Edit;

namespace write_over_test {
namespace {

constexpr std::uint32_t width = 64, height = 48;

// An edit of the exposure given with a mask painted by a fill whose rows read or don't.
std::string painted(float exposure, bool whole) {
    Edit edit;
    edit.develop.exposure = exposure;
    const auto png = whole ? png_fixture::flat(width, height, 100, height) : store_test::bad_rows_png(width, height);
    return store_test::with_fill(edit.to_pretty_json().value(), png, width, height);
}

Edit exposed(float ev) {
    Edit e;
    e.develop.exposure = ev;
    return e;
}

constexpr float stored_ev = 1.5f, incoming_ev = 0.7f;

struct Photo {
    store_test::TempFolder dir;
    fs::path photos = dir / "photos";
    fs::path photo = photos / "p0.jpg";
    std::string fingerprint;
    std::string stored;
    std::optional<Store> store;

    explicit Photo(std::string stored_text) : stored(std::move(stored_text)) {
        fs::create_directories(photos);
        store_test::write_bytes(photo, "pixels of p0");
        store.emplace(Catalog::open(dir / "Catalog").value());
        fingerprint = store->catalog.fingerprint_of(photo).value();
        EXPECT_TRUE(store->catalog.put(Record{fingerprint, "p0.jpg", photo.string(), 1000, stored}));
    }
    Record incoming(std::string text) const { return {fingerprint, "p0.jpg", photo.string(), 5000, std::move(text)}; }
    std::string row() { return store->catalog.get(fingerprint).value().value().edit; }
};

// What a path said of the write, and what it left of the photo's history.
struct Said {
    std::vector<std::string> texts;
};

using Path = std::function<Said(Photo&, const std::string& incoming)>;

Said waiting_write(Photo& p, bool blind, bool by_key) {
    WaitingEdit waiting;
    waiting.edit = exposed(incoming_ev);
    waiting.blind = blind;
    if (by_key) waiting.fingerprint = p.fingerprint;
    auto told = write_waiting(*p.store, p.photo, waiting);
    EXPECT_TRUE(told) << told.error().full();
    Said said;
    if (told && *told) said.texts.push_back(**told);
    return said;
}

Said rescued(Photo& p, const std::string& incoming, bool blind) {
    rescue_file::Entry entry;
    entry.record = p.incoming(incoming);
    entry.blind = blind;
    auto applied = apply_rescued(*p.store, entry);
    EXPECT_TRUE(applied) << applied.error().full();
    Said said;
    if (applied && applied->told) said.texts.push_back(*applied->told);
    if (applied && applied->unreadable) said.texts.push_back("unreadable entry: " + *applied->unreadable);
    return said;
}

void write_folder_entry(Photo& p, const std::string& incoming) {
    folder_file::FolderFile file;
    file.photos["p0.jpg"] = folder_file::Entry{p.fingerprint, 5000, vantrel_core::json::parse(incoming).value()};
    ASSERT_TRUE(folder_file::write(p.photos, file));
}

Said imported(Photo& p, const fs::path& from) {
    auto outcome = p.store->catalog.import_edits(from, &p.store->readings);
    EXPECT_TRUE(outcome) << outcome.error().full();
    Said said;
    if (outcome)
        for (const auto& refused : outcome->refused) said.texts.push_back(refused.file_name + ": " + refused.reason);
    return said;
}

std::vector<std::pair<const char*, Path>> paths() {
    return {
        {"a change shown on the stored edit", [](Photo& p, const std::string&) { return waiting_write(p, false, false); }},
        {"a change made blind", [](Photo& p, const std::string&) { return waiting_write(p, true, false); }},
        {"a change made blind, kept by the photo's key",
         [](Photo& p, const std::string&) { return waiting_write(p, true, true); }},
        {"a paste",
         [](Photo& p, const std::string&) {
             PasteTools tools{[](Edit& target, const Edit& source) { target.develop.exposure = source.develop.exposure; },
                              nullptr};
             auto pasted = Catalog::paste_onto(*p.store, p.photo, exposed(incoming_ev), tools);
             Said said;
             if (!pasted) said.texts.push_back(pasted.error().full());
             return said;
         }},
        {"a rescue file's entry", [](Photo& p, const std::string& incoming) { return rescued(p, incoming, false); }},
        {"a rescue file's blind entry", [](Photo& p, const std::string& incoming) { return rescued(p, incoming, true); }},
        {"a photo folder's newer entry",
         [](Photo& p, const std::string& incoming) {
             write_folder_entry(p, incoming);
             (void)Catalog::load_edit(*p.store, p.photo);
             Said said;
             for (auto* texts : {&p.store->unreadable_to_tell, &p.store->unreadable_edits_to_tell, &p.store->to_tell})
                 for (auto& text : std::exchange(*texts, {})) said.texts.push_back(std::move(text));
             return said;
         }},
        {"Import edits from a photo folder",
         [](Photo& p, const std::string& incoming) {
             write_folder_entry(p, incoming);
             return imported(p, p.photos / folder_file::file_name);
         }},
        {"Import edits from another catalog",
         [](Photo& p, const std::string& incoming) {
             auto other = Catalog::open(p.dir / "Other").value();
             EXPECT_TRUE(other.put(p.incoming(incoming)));
             EXPECT_TRUE(backups::write_backup(other, p.dir / "other.vrlcatalog"));
             return imported(p, p.dir / "other.vrlcatalog");
         }},
        {"rows read back from a damaged catalog",
         [](Photo& p, const std::string& incoming) {
             Salvaged salvaged;
             salvaged.records.push_back(p.incoming(incoming));
             EXPECT_TRUE(apply_salvaged(p.store->catalog.connection, salvaged));
             return Said{};
         }},
        {"a rescued entry shown by a catalog that is only read",
         [](Photo& p, const std::string& incoming) {
             rescue_file::Entry entry;
             entry.record = p.incoming(incoming);
             show_rescued(p.store->catalog, {entry});
             return Said{};
         }},
    };
}

enum class Left { stored, incoming, beside };

struct Row {
    const char* path;
    bool stored_whole, incoming_whole;
    Left left;
    const char* said;  // the start of the one text said; none said when empty
};

constexpr const char* refused_change = "The change to p0.jpg isn't saved over its saved edit, which can't be read: ";
constexpr const char* beside = "The saved edit of p0.jpg couldn't be read when it was changed";

// For the paths whose change is made in this session the incoming edit reads whole.
std::vector<Row> rows() {
    std::vector<Row> out;
    for (const char* path : {"a change shown on the stored edit", "a paste"}) {
        const bool paste = std::string_view(path) == "a paste";
        out.push_back({path, true, true, Left::incoming, ""});
        out.push_back({path, false, true, Left::stored, paste ? "its saved edit can't be read: " : refused_change});
    }
    for (const char* path : {"a change made blind", "a change made blind, kept by the photo's key"}) {
        out.push_back({path, true, true, Left::beside, beside});
        out.push_back({path, false, true, Left::stored, refused_change});
    }
    const auto four = [&](const char* path, Left sound, const char* sound_said, const char* unreadable_in,
                          const char* unreadable_stored) {
        out.push_back({path, true, true, sound, sound_said});
        out.push_back({path, true, false, Left::stored, unreadable_in});
        out.push_back({path, false, true, Left::stored, unreadable_stored});
        out.push_back({path, false, false, Left::stored, unreadable_stored});
    };
    four("a rescue file's entry", Left::incoming, "", "unreadable entry: ", refused_change);
    four("a rescue file's blind entry", Left::beside, beside, "unreadable entry: ", refused_change);
    four("a photo folder's newer entry", Left::incoming, "", "The edit of p0.jpg in .vantrel can't be read: ",
         "The saved edit of p0.jpg can't be read (");
    for (const char* path : {"Import edits from a photo folder", "Import edits from another catalog"})
        four(path, Left::incoming, "", "p0.jpg: the edit is unreadable: ", "p0.jpg: its saved edit can't be read (");
    four("rows read back from a damaged catalog", Left::incoming, "", "", "");
    four("a rescued entry shown by a catalog that is only read", Left::incoming, "", "", "");
    return out;
}

// The edit as read to its fills' headers: enough to tell the two exposures apart.
float exposure_of(const std::string& text) { return Edit::outline_from_json(text).value().develop.exposure; }

}  // namespace

TEST(OneDecisionForEveryWriteOverAStoredEdit, EveryPath) {
    const auto all = paths();
    for (const auto& row : rows()) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == std::string_view(row.path); });
        ASSERT_NE(found, all.end()) << row.path;
        SCOPED_TRACE(fmt::format("{}: stored {}, incoming {}", row.path, row.stored_whole ? "whole" : "not whole",
                                 row.incoming_whole ? "whole" : "not whole"));
        Photo p(painted(stored_ev, row.stored_whole));
        const auto incoming = painted(incoming_ev, row.incoming_whole);
        const auto said = found->second(p, incoming);
        const auto left = p.row();
        switch (row.left) {
        case Left::stored:
            EXPECT_TRUE(left == p.stored) << "the stored edit was written over";
            break;
        case Left::beside: {
            EXPECT_TRUE(left == p.stored);
            auto history = p.store->catalog.load_history(p.fingerprint).value();
            EXPECT_TRUE(history);
            if (history) {
                EXPECT_NE(history->json.find("Made while the saved edit couldn't be read"), std::string::npos);
            }
            break;
        }
        case Left::incoming:
            EXPECT_EQ(exposure_of(left), incoming_ev);
            EXPECT_TRUE(Edit::packed_from_json(left));
            break;
        }
        // Nothing a next start replays puts the refused edit in its place.
        if (row.left != Left::incoming)
            for (const auto& line : replay_journal(p.dir / "Catalog" / journal_name).records)
                if (line.fingerprint == p.fingerprint) {
                    EXPECT_EQ(exposure_of(line.edit), stored_ev);
                }
        if (*row.said == '\0') {
            EXPECT_TRUE(said.texts.empty()) << said.texts.front();
        } else {
            EXPECT_EQ(said.texts.size(), 1u) << "said once";
            if (!said.texts.empty()) {
                EXPECT_TRUE(said.texts[0].starts_with(row.said)) << said.texts[0];
            }
        }
    }
}

// A photo folder's entry that isn't taken is said once however often the photo is loaded; the
// stored edit's own note goes with it, not after it.
TEST(OneDecisionForEveryWriteOverAStoredEdit, AFolderEntryRefusedIsSaidOnce) {
    Photo p(painted(stored_ev, false));
    write_folder_entry(p, painted(incoming_ev, true));
    for (int i = 0; i < 3; ++i)
        for (const auto reading : {vantrel_core::edit::FillReading::header_only, vantrel_core::edit::FillReading::whole})
            (void)Catalog::load_edit(*p.store, p.photo, reading);
    EXPECT_TRUE(p.store->unreadable_to_tell.empty());
    ASSERT_EQ(p.store->unreadable_edits_to_tell.size(), 1u);
    EXPECT_EQ(p.store->unreadable_edits_to_tell[0],
              "The saved edit of p0.jpg can't be read (bad adaptive filter value): it is kept as it is, the newer one "
              "in its folder's .vantrel isn't taken over it, and only its rating and flag can be changed");
    EXPECT_TRUE(p.row() == p.stored);
}

// A damaged stored edit (no edit's text at all) takes the place of an earlier copy only when that
// copy reads whole: one whose fill's rows can't be read isn't written in its place, however the
// photo is read.
TEST(OneDecisionForEveryWriteOverAStoredEdit, ADamagedEditsEarlierCopyReadsWhole) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "an earlier copy that reads whole" : "one whose fill doesn't");
        Photo p(painted(incoming_ev, whole));
        ASSERT_TRUE(p.store->catalog.put(p.incoming("not an edit at all")));
        auto loaded = Catalog::load_edit(*p.store, p.photo, vantrel_core::edit::FillReading::header_only);
        ASSERT_TRUE(loaded) << loaded.error().full();
        EXPECT_EQ(loaded->has_value(), whole);
        if (whole) EXPECT_TRUE(Edit::packed_from_json(p.row()));
        else EXPECT_EQ(p.row(), "not an edit at all");
    }
}

}  // namespace write_over_test
