// Under Xvfb, in process: a photo folder whose .vantrel gives one photo an edit with three mask
// fills of 16000 × 16000 (1.1 MB of text, more than an edit's fills may decode to together). That
// photo's edit is refused and said in the status line, once; the folder's other photos keep the
// edits the same file gives them; settings copied from another photo paste onto the refused one.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/edit/png_fixture.hpp"
#include "records/json/value.hpp"
#include "store/fingerprint.hpp"
#include "store/folder_file.hpp"
#include "store/thread/edit_store.hpp"
#include "ui/xvfb/editor_window.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbFolderFileFills : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        photos = folder.path() / "photos";
        fs::create_directories(photos);
        // Of three sizes: the same picture in each would be one photo to the catalog.
        int width = 600;
        for (const char* name : {"A.jpg", "B.jpg", "C.jpg"}) {
            const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + (photos / name).string() + "' " +
                                        std::to_string(width++) + " 400 >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        const std::string fill = R"({"op": "fill", "size": [16000, 16000], "png": ")" +
                                 vantrel_core::edit::masks::base64_encode(png_fixture::flat(16000, 16000, 128, 16000)) + "\"}";
        const auto entry = [&](const char* name, const std::string& edit) {
            auto value = vantrel_core::json::parse(edit);
            EXPECT_TRUE(value);
            return vantrel_store::folder_file::Entry{vantrel_store::fingerprint::fingerprint_file(photos / name).value(), 1000,
                                                     std::move(*value)};
        };
        vantrel_store::folder_file::FolderFile file;
        file.photos["A.jpg"] = entry("A.jpg", R"({"develop": {"exposure": 2.0}, "masks": [{"kind": "subject", "paint": [)" +
                                                  fill + ", " + fill + ", " + fill + "]}]}");
        file.photos["B.jpg"] = entry("B.jpg", R"({"develop": {"exposure": 1.5}})");
        ASSERT_TRUE(vantrel_store::folder_file::write(photos, file));

        ASSERT_NO_FATAL_FAILURE(start());
        QObject::connect(&editor_state(), &ui::globals::EditorState::status_text_changed,
                         [this] { statuses.push_back(editor_state().status_text().toStdString()); });
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 3; }, 60s));
    }
    void TearDown() override { stop(); }

    ui::globals::EditorState& editor_state() { return globals().get<ui::globals::EditorState>(); }
    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    std::size_t said(const std::string& start) {
        return std::count_if(statuses.begin(), statuses.end(), [&](const std::string& s) { return s.starts_with(start); });
    }
    std::string all_said() {
        std::string all;
        for (const auto& s : statuses) all += s + "\n";
        return all;
    }
    bool badge_is(int r, bool edited) {
        return test_support::spin_until([&] { return library().grid_items()->at(r).toMap().value("edited").toBool() == edited; }, 30s);
    }
    void open_in_editor(const char* name) {
        window->set_editor_showing(true);
        ASSERT_NO_FATAL_FAILURE(open_photo(photos / name));
    }
    float stored_exposure(const fs::path& path) {
        const auto store = cell->borrow()->store->clone();
        const auto edit = vantrel_store::load_edit(store, path);
        return edit ? edit->develop.exposure : -99.0f;
    }
    void keep_shot(const char* name) {
        QTest::qWait(300);
        EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }

    fs::path photos;
    std::vector<std::string> statuses;
};

TEST_F(XvfbFolderFileFills, TheEditIsRefusedForItsPhotoAloneAndSaid) {
    const std::string refusal =
        "The edit of A.jpg in .vantrel can't be read: " + std::string(vantrel_core::edit::masks::fills_over_limit);
    ASSERT_TRUE(test_support::spin_until([&] { return said(refusal) > 0; }, 60s)) << all_said();
    // B's edit from the same file shows in the library; A's doesn't.
    EXPECT_TRUE(badge_is(1, true));
    EXPECT_TRUE(badge_is(0, false));
    keep_shot("folder_file_fills_library.png");

    ASSERT_NO_FATAL_FAILURE(open_in_editor("A.jpg"));
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0.0f);
    EXPECT_TRUE(cell->borrow()->edit.masks.empty());
    ASSERT_NO_FATAL_FAILURE(open_in_editor("B.jpg"));
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 1.5f);

    // B's settings copied in the editor and pasted onto A in the library.
    auto& copy_paste = globals().get<ui::globals::CopyPasteState>();
    copy_paste.copy();
    ASSERT_TRUE(test_support::spin_until([&] { return copy_paste.dialog_visible(); }, 20s));
    copy_paste.confirm_copy();
    window->set_editor_showing(false);
    library().photo_clicked(0, 0, 0);
    copy_paste.paste();
    ASSERT_TRUE(test_support::spin_until([&] { return said("Pasted the settings of B.jpg onto A.jpg") > 0; }, 30s))
        << editor_state().status_text().toStdString();
    EXPECT_EQ(stored_exposure(photos / "A.jpg"), 1.5f);
    EXPECT_TRUE(badge_is(0, true));
    keep_shot("folder_file_fills_pasted.png");
    // Said once, however often the photo's edit was read.
    EXPECT_EQ(said(refusal), 1u);
}

}  // namespace
}  // namespace vantrel
