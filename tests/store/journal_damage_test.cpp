// A damaged line in the edit journal: the rest is taken in, the journal kept aside whole, and the
// start says how many lines couldn't be taken in, whose they were and where the journal is.
#include "catalog_helpers.hpp"
#include "shown_ui.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/journal_texts.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "support/deadline.hpp"
#include "temp_folder.hpp"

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

// Through the store thread: a journal taken in at the open, and one large enough to be taken in
// after the first screen, each with one damaged line first, in the middle and last.
TEST(JournalDamage, TheStartSaysItAndKeepsTheJournal) {
    struct Case {
        std::size_t damaged_at;
        bool after_the_start;
    };
    for (const auto c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{0, true}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.damaged_at << (c.after_the_start ? " after the start" : ""));
        store_test::TempFolder dir;
        const EnvVar data_home("XDG_DATA_HOME", (dir / "data").string());
        const EnvVar temporary("TMPDIR", (dir / "tmp").string());
        fs::create_directories(dir / "tmp");
        const auto folder = dir / "Catalog";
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
