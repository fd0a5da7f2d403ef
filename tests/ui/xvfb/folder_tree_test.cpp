// Under Xvfb, in process: the real window and editor with a folder of photos open in the library.
// The sidebar's folder tree follows the disk while the program runs: a folder made beside the
// open one shows with its photo count, and a folder that fills up shows its new count.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "ui/xvfb/editor_window.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbFolderTree : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        photos = folder.path() / "photos";
        ASSERT_NO_FATAL_FAILURE(write_photos(photos, 2));
        ASSERT_NO_FATAL_FAILURE(start());
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 2; }, 60s));
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }
    void write_photos(const fs::path& where, int count, int first = 0) {
        fs::create_directories(where);
        for (int i = first; i < first + count; ++i)
            ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + (where / ("P" + std::to_string(i) + ".jpg")).string() +
                                   "' 120 80 >/dev/null").c_str()), 0);
    }
    // The count the sidebar's row of that name shows; none while there is no such row.
    std::optional<std::string> count_of(const char* name) {
        auto* rows = globals().get<ui::globals::LibraryState>().locations();
        for (int i = 0; i < rows->count(); ++i) {
            const QVariantMap row = rows->at(i).toMap();
            if (row.value("name").toString() == QString::fromUtf8(name)) return row.value("count").toString().toStdString();
        }
        return std::nullopt;
    }

    fs::path photos;
};

TEST_F(XvfbFolderTree, TheTreeAndItsCountsFollowTheDisk) {
    ASSERT_TRUE(test_support::spin_until([&] { return count_of("photos").has_value(); }, 10s));

    // A folder made while the program runs, beside the open one.
    ASSERT_NO_FATAL_FAILURE(write_photos(folder.path() / "trip", 3));
    EXPECT_TRUE(test_support::spin_until([&] { return count_of("trip") == "3"; }, 15s))
        << "no row, or count " << count_of("trip").value_or("(no row)");

    // The same folder filling up.
    ASSERT_NO_FATAL_FAILURE(write_photos(folder.path() / "trip", 4, 3));
    EXPECT_TRUE(test_support::spin_until([&] { return count_of("trip") == "7"; }, 15s))
        << "count " << count_of("trip").value_or("(no row)");
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/folder_tree_follows.png")));

    // And gone again.
    fs::remove_all(folder.path() / "trip");
    EXPECT_TRUE(test_support::spin_until([&] { return !count_of("trip").has_value(); }, 15s));
}

}  // namespace
}  // namespace vantrel
