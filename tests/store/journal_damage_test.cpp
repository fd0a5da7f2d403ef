// A damaged line in the edit journal: the rest is taken in, the journal kept aside whole, and the
// start says how many lines couldn't be taken in, whose they were and where the journal is.
#include "catalog_helpers.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/damaged_line.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/marks_record.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/journal_texts.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "support/deadline.hpp"
#include "temp_folder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using test_support::EnvVar;

namespace journal_damage {

bool said_within(store_test::Shown& shown, const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + test_support::stretched(limit);
    while (shown.all().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A catalog folder of its own, with data and temporary folders of its own.
struct OwnCatalog {
    store_test::TempFolder dir;
    EnvVar data_home{"XDG_DATA_HOME", (dir / "data").string()};
    EnvVar temporary{"TMPDIR", (dir / "tmp").string()};
    fs::path folder = dir / "Catalog";
    OwnCatalog() { fs::create_directories(dir / "tmp"); }
};

TEST(JournalDamage, TheTextCountsTheLinesAndNamesTheirPhotos) {
    using Kept = catalog::Catalog::JournalKeptAside;
    const std::pair<Kept, const char*> cases[] = {
        {{"edit journal", "/c/edits.journal.damaged", 0, true, 1, {"p1.jpg"}},
         "Edits can't be read|1 line of the edit journal is damaged, so the edit, rating or flag it held isn't taken "
         "in (that of p1.jpg); the rest of the journal is. The journal is kept as /c/edits.journal.damaged."},
        {{"edit journal", "/c/edits.journal.damaged-2", 0, true, 3, {"a.jpg", "b.jpg"}},
         "Edits can't be read|3 lines of the edit journal are damaged, so the edits, ratings or flags they held "
         "aren't taken in (those of a.jpg and b.jpg, and of 1 more photo whose name can't be read); the rest of the "
         "journal is. The journal is kept as /c/edits.journal.damaged-2."},
        {{"edit journal", "/c/edits.journal", 1, false, 1, {}},
         "Edits can't be read|2 lines of the edit journal are damaged or longer than the 128 MiB a line may hold, so "
         "the edits, ratings or flags they held aren't taken in; the rest of the journal is. The journal is left as "
         "it is, and read again at the next start."},
    };
    for (const auto& [kept, expected] : cases) {
        const auto p = thread::journal_damaged_paragraph(kept);
        EXPECT_EQ(p.heading + "|" + p.text, expected);
    }
}

// A line of marks, as the store writes it: photos p{first}.jpg on.
std::string marks_line(int first, int count, std::uint8_t rating) {
    catalog::MarksChange change;
    for (int i = first; i < first + count; ++i) {
        const auto name = fmt::format("p{:02}.jpg", i);
        catalog::MarkedPhoto photo{fmt::format("k{:02}", i), name, "/photos/" + name, 10, {}};
        photo.marks.rating = rating;
        change.push_back(std::move(photo));
    }
    return catalog::checked_line(catalog::marks_change_json(change));
}

// One damaged byte at `at` (from the end when negative), the line feed dropped.
std::string damaged(std::string line, long at) {
    line.pop_back();
    auto& c = line[at >= 0 ? static_cast<std::size_t>(at) : line.size() - static_cast<std::size_t>(-at)];
    c = c == '5' ? '4' : '5';
    return line;
}

TEST(JournalDamage, ADamagedLineTellsWhatItHeldAsFarAsItCanBeRead) {
    using Kind = catalog::DamagedLine::Kind;
    const auto record_line = catalog::journal_line(store_test::record("k0", 10, "{\"rating\":5}", "p00.jpg"));
    const auto three = marks_line(0, 3, 5);
    std::string cut = three.substr(0, three.find("k02") + 2);
    std::string head_damaged = three;
    head_damaged[head_damaged.find("marks")] = 'n';
    std::string odd_name = three;
    odd_name.replace(odd_name.find("p01.jpg"), 3, "p\\t");
    struct Case {
        const char* what;
        std::string line;
        Kind kind;
        std::uint64_t photos;
        bool cut_short;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a record's line, its checksum wrong", damaged(record_line, 3), Kind::record, 1, false, {"p00.jpg"}},
        {"a record's line, a byte of its edit wrong", damaged(record_line, -4), Kind::record, 1, false, {"p00.jpg"}},
        {"a line of marks, its rating wrong", damaged(three, -9), Kind::marks, 3, false, {"p00.jpg", "p01.jpg", "p02.jpg"}},
        {"a line of marks cut short in its third photo", cut, Kind::marks, 3, true, {"p00.jpg", "p01.jpg"}},
        {"a line of marks, a name with an escape in it", damaged(odd_name, 3), Kind::marks, 3, false, {"p00.jpg", "p02.jpg"}},
        {"a line of marks whose head is damaged", damaged(head_damaged, 3), Kind::unknown, 0, false, {}},
        {"bytes of no line", "0badc0de nothing here", Kind::unknown, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto held = catalog::read_damaged_line(c.line);
        EXPECT_EQ(held.kind, c.kind);
        EXPECT_EQ(held.photos, c.photos);
        EXPECT_EQ(held.cut_short, c.cut_short);
        EXPECT_EQ(held.names, c.names);
    }
}

// Lines of marks count the photos they held, not themselves, and name them.
TEST(JournalDamage, TheTextCountsAndNamesThePhotosOfDamagedLinesOfMarks) {
    using Kept = catalog::Catalog::JournalKeptAside;
    const auto names = [](int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(fmt::format("p{:02}.jpg", i));
        return out;
    };
    const auto kept = [](std::uint64_t damaged, std::vector<std::string> names, catalog::DamagedHeld held,
                         std::uint64_t too_long = 0) {
        return Kept{"edit journal", "/c/edits.journal.damaged", too_long, true, damaged, std::move(names), held};
    };
    const std::pair<Kept, std::string> cases[] = {
        // The 5 stars of 40 photos, in one line.
        {kept(1, names(20), {1, 40, false, 0, 40}),
         "1 line of the edit journal is damaged, so the ratings or flags of 40 photos it held aren't taken in (those "
         "of p00.jpg, p01.jpg, p02.jpg, p03.jpg, p04.jpg and 35 more); the rest of the journal is."},
        // A record's line and a line of marks of one photo: both named.
        {kept(2, {"p00.jpg", "p02.jpg"}, {1, 1, false, 0, 2}),
         "2 lines of the edit journal are damaged, so the edits, ratings or flags of 2 photos they held aren't taken "
         "in (those of p00.jpg and p02.jpg); the rest of the journal is."},
        {kept(1, {"p02.jpg"}, {1, 1, false, 0, 1}),
         "1 line of the edit journal is damaged, so the rating or flag of 1 photo it held isn't taken in (that of "
         "p02.jpg); the rest of the journal is."},
        // Cut short, 10,000 photos still listed, one name unreadable.
        {kept(1, names(20), {1, 10000, true, 0, 9999}),
         "1 line of the edit journal is damaged, so the ratings or flags of at least 10,000 photos it held aren't "
         "taken in (those of p00.jpg, p01.jpg, p02.jpg, p03.jpg, p04.jpg and 9,994 more, and of 1 more photo whose "
         "name can't be read); the rest of the journal is."},
        // Beside a line that can't be told, and one over the cap.
        {kept(2, {"p00.jpg", "p01.jpg"}, {1, 2, false, 1, 2}, 1),
         "3 lines of the edit journal are damaged or longer than the 128 MiB a line may hold, so the ratings or flags "
         "of 2 photos they held aren't taken in (those of p00.jpg and p01.jpg), nor what 2 more lines held; the rest "
         "of the journal is."},
    };
    for (const auto& [k, expected] : cases) {
        const auto p = thread::journal_damaged_paragraph(k);
        EXPECT_EQ(p.heading, "Edits can't be read");
        EXPECT_EQ(p.text, expected + " The journal is kept as /c/edits.journal.damaged.");
    }
}

// Through the store thread: a line of marks that gave 40 photos 5 stars, damaged, beside a
// record's line of another photo, damaged too, and a whole one.
TEST(JournalDamage, TheStartNamesThePhotosOfADamagedLineOfMarks) {
    const OwnCatalog own;
    const auto& dir = own.dir;
    const auto& folder = own.folder;
    { ASSERT_TRUE(catalog::Catalog::open(folder)); }
    auto record_line = catalog::journal_line(store_test::record("k40", 10, "{\"rating\":3}", "p40.jpg"));
    const std::string text = catalog::journal_line(store_test::record("k41", 10, "{\"rating\":1}", "p41.jpg")) +
                             damaged(marks_line(0, 40, 5), -20) + "\n" + damaged(record_line, -4) + "\n";
    store_test::write_bytes(folder / "edits.journal", text);
    store_test::Shown shown;
    auto store = thread::start(dir.path(), false, shown.ui());
    ASSERT_TRUE(store);
    ASSERT_TRUE(flush(*store, 10));
    const std::string said = "notice Edits can't be read|2 lines of the edit journal are damaged, so the edits, ratings "
                             "or flags of 41 photos they held aren't taken in (those of p00.jpg, p01.jpg, p02.jpg, "
                             "p03.jpg, p04.jpg and 36 more); the rest of the journal is. The journal is kept as " +
                             (folder / "edits.journal.damaged").string() + ".\n";
    EXPECT_TRUE(said_within(shown, said, std::chrono::seconds(20))) << shown.all();
}

// Through the store thread: a journal taken in at the open, and one large enough to be taken in
// after the first screen, each with one damaged line first, in the middle and last.
TEST(JournalDamage, TheStartSaysItAndKeepsTheJournal) {
    struct Case {
        std::size_t damaged_at;
        bool after_the_start;
    };
    for (const auto c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{0, true}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.damaged_at << (c.after_the_start ? " after the start" : ""));
        const OwnCatalog own;
        const auto& dir = own.dir;
        const auto& folder = own.folder;
        { ASSERT_TRUE(catalog::Catalog::open(folder)); }
        // Large edits make a journal that waits for the first screen.
        const std::string edit =
            c.after_the_start ? "{\"rating\":5,\"pad\":\"" + std::string(100 * 1024, 'x') + "\"}" : "{\"rating\":5}";
        std::string text;
        for (std::size_t i = 0; i < 3; ++i) {
            auto line = catalog::journal_line(
                store_test::record("k" + std::to_string(i), 10, edit, "p" + std::to_string(i) + ".jpg"));
            if (i == c.damaged_at) line[line.find("rating") + 8] = '4';
            text += line;
        }
        ASSERT_EQ(text.size() >= catalog::journal_waits_from, c.after_the_start);
        store_test::write_bytes(folder / "edits.journal", text);
        store_test::Shown shown;
        auto store = thread::start(dir.path(), false, shown.ui());
        ASSERT_TRUE(store);
        ASSERT_TRUE(flush(*store, 10));
        // A read marks the first screen: the journal that waits is taken in once requests pause.
        (void)load_edit(*store, dir / "p0.jpg");
        const std::string said = "notice Edits can't be read|1 line of the edit journal is damaged, so the edit, rating "
                                 "or flag it held isn't taken in (that of p" +
                                 std::to_string(c.damaged_at) + ".jpg); the rest of the journal is. The journal is kept as " +
                                 (folder / "edits.journal.damaged").string() + ".\n";
        EXPECT_TRUE(said_within(shown, said, std::chrono::seconds(20))) << shown.all();
        store.reset();
        EXPECT_EQ(store_test::read_bytes(folder / "edits.journal.damaged"), text);
        // The thread lets the catalog go once it has served its last request.
        auto catalog = catalog::Catalog::open(folder);
        for (int k = 0; k < 1500 && !catalog; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            catalog = catalog::Catalog::open(folder);
        }
        ASSERT_TRUE(catalog) << catalog.error().full();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(catalog->get("k" + std::to_string(i)).value().has_value(), i != c.damaged_at) << i;
        EXPECT_TRUE(catalog->journals_kept_aside.empty());
    }
}

}  // namespace journal_damage
