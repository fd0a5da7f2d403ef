// A change of marks on many photos is journaled as one line of their keys and marks: the next
// open takes it in whole onto each photo's stored edit, a damaged one not at all (kept aside and
// counted), and it makes the steps of the photos' histories as the edits' own lines did.
#include "catalog_helpers.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"
#include "store/catalog/marks_record.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel_store;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;

namespace marks_record_test {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(MarksRecord, ReadsBackWhatItWritesAndNothingElse) {
    catalog::MarksChange change(2);
    change[0] = {"f0", "a \"b\".jpg", "/p/a \"b\".jpg", -5, {}};
    change[0].marks.rating = 5;
    change[1] = {"f1", "c.jpg", "/p/c.jpg", 1767000000000, {}};
    change[1].marks.flag = PhotoFlag::Reject;
    const auto json = catalog::marks_change_json(change);
    auto read = catalog::marks_change_from_json(json);
    ASSERT_TRUE(read) << json;
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].file_name, "a \"b\".jpg");
    EXPECT_EQ((*read)[0].updated_at, -5);
    EXPECT_EQ((*read)[0].marks.rating, 5);
    EXPECT_FALSE((*read)[0].marks.flag);
    EXPECT_EQ((*read)[1].marks.flag, PhotoFlag::Reject);
    EXPECT_FALSE((*read)[1].marks.rating);
    const auto line = catalog::checked_line(json);
    EXPECT_TRUE(catalog::parse_marks_line(line.substr(0, line.size() - 1)));
    EXPECT_FALSE(catalog::parse_journal_line(line.substr(0, line.size() - 1))) << "no record of an edit";

    for (const std::string bad : {
             R"({"marks":[["f","n","p",1,6,null]]})",         // no such rating
             R"({"marks":[["f","n","p",1,null,"maybe"]]})",   // no such flag
             R"({"marks":[["f","n","p",1,null,null]]})",      // no mark at all
             R"({"marks":[["f","n","p",1,5]]})",              // a value short
             R"({"marks":[["f","n","p",1,5,null,0]]})",       // one too many
             R"({"marks":[["f","n","p",1.5,5,null]]})",       // a stamp that isn't one
             R"({"marks":[["f","n","p",1,5,null]],"x":1})",   // more than the change
             R"({"marks":[["f","n","p",1,5,null]]} x)",
         })
        EXPECT_FALSE(catalog::marks_change_from_json(bad)) << bad;
}

// Edits saved, then marks on all the photos: a catalog that lacks the marks' commit (its files
// as they were before them) takes them in from the journal whole, onto each stored edit; with
// the line damaged, none of them, and the journal is kept aside.
TEST(MarksRecord, TheNextOpenTakesTheChangeInWholeOrNotAtAll) {
    for (const bool damaged : {false, true}) {
        store_test::TempFolder dir;
        std::vector<std::string> photos;
        fs::create_directories(dir / "photos");
        for (int p = 0; p < 30; ++p) {
            photos.push_back((dir / "photos" / fmt::format("p{:02}.jpg", p)).string());
            store_test::write_bytes(photos.back(), fmt::format("pixels {}", p));
        }
        const auto folder = dir / "config" / "Catalog";
        const auto before = dir / "before";
        {
            auto store = thread::start(dir / "config", false, {});
            Edit exposed;
            exposed.develop.exposure = 0.5f;
            for (std::size_t p = 0; p < photos.size(); p += 2) save_edit(*store, photos[p], exposed);
            ASSERT_TRUE(flush(*store, 30));
            fs::create_directories(before);
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file()) fs::copy_file(entry.path(), before / entry.path().filename());
            const auto journal_before = fs::file_size(folder / "edits.journal");
            catalog::Marks marks;
            marks.rating = 4;
            marks.flag = PhotoFlag::Pick;
            save_marks(*store, photos, marks);
            ASSERT_TRUE(flush(*store, 30));
            auto text = read_file(folder / "edits.journal").substr(journal_before);
            ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line for the change";
            if (damaged) text[text.size() / 2] ^= 0x01;
            std::ofstream(before / "edits.journal", std::ios::binary | std::ios::app) << text;
        }
        auto catalog = catalog::Catalog::open(before);
        ASSERT_TRUE(catalog) << catalog.error().full();
        EXPECT_EQ(catalog->damaged_lines_skipped, damaged ? 1u : 0u);
        EXPECT_EQ(catalog->journals_kept_aside.size(), damaged ? 1u : 0u);
        int marked = 0;
        for (std::size_t p = 0; p < photos.size(); ++p) {
            auto key = catalog->fingerprint_of(photos[p]);
            ASSERT_TRUE(key);
            auto row = catalog->get(*key);
            ASSERT_TRUE(row);
            if (!*row) continue;
            auto edit = Edit::from_json((*row)->edit);
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->develop.exposure, p % 2 == 0 ? 0.5f : 0.0f) << photos[p];
            if (edit->rating == 4 && edit->flag == PhotoFlag::Pick) ++marked;
        }
        EXPECT_EQ(marked, damaged ? 0 : static_cast<int>(photos.size()));
    }
}

// Marks make no step of their own: a photo with a kept history has them in its current step, one
// without a history and two changes gets one, its stored edit with both.
TEST(MarksRecord, TheChangeMakesTheStepsOfTheHistories) {
    store_test::TempFolder dir;
    fs::create_directories(dir / "photos");
    const auto edited = (dir / "photos" / "a.jpg").string();
    const auto plain = (dir / "photos" / "b.jpg").string();
    store_test::write_bytes(edited, "pixels a");
    store_test::write_bytes(plain, "pixels b");
    {
        auto store = thread::start(dir / "config", false, {});
        Edit exposed;
        exposed.develop.exposure = 1.0f;
        vantrel_core::edit::EditHistory history(vantrel_core::edit::Step{1, "Exposure", exposed, std::nullopt});
        save_edit(*store, edited, exposed);
        save_history(*store, edited, history);
        ASSERT_TRUE(flush(*store, 30));
        // A change in the same millisecond as the history counts as in it already.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        catalog::Marks stars;
        stars.rating = 3;
        save_marks(*store, {edited, plain}, stars);
        ASSERT_TRUE(flush(*store, 30));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        catalog::Marks rejected;
        rejected.flag = PhotoFlag::Reject;
        save_marks(*store, {edited, plain}, rejected);
        ASSERT_TRUE(flush(*store, 30));
        // As a kill leaves them, the journal not yet taken in.
        fs::create_directories(dir / "killed");
        for (const auto& entry : fs::directory_iterator(dir / "config" / "Catalog"))
            if (entry.is_regular_file() && entry.path().filename() != "VANTReL.lock")
                fs::copy_file(entry.path(), dir / "killed" / entry.path().filename());
    }
    auto catalog = catalog::Catalog::open(dir / "killed");
    ASSERT_TRUE(catalog) << catalog.error().full();
    const auto steps_of = [&](const std::string& photo) {
        auto key = catalog->fingerprint_of(photo);
        EXPECT_TRUE(key);
        auto stored = catalog->load_history(key.value_or(""));
        EXPECT_TRUE(stored && *stored) << photo;
        std::vector<std::string> steps;
        auto history = stored && *stored ? vantrel_core::edit::EditHistory::from_json((*stored)->json) : std::nullopt;
        if (history)
            for (const auto& step : history->steps())
                steps.push_back(fmt::format("{} {} {}", step.edit.develop.exposure, step.edit.rating,
                                            static_cast<int>(step.edit.flag)));
        return steps;
    };
    EXPECT_EQ(steps_of(edited), (std::vector<std::string>{"1 3 2"}));
    EXPECT_EQ(steps_of(plain), (std::vector<std::string>{"0 3 2"}));
}

}  // namespace marks_record_test
