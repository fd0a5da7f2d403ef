// Under Xvfb, in process: the real window and editor over a folder of three photos, driven by real
// pointer clicks and key presses. A key goes to what lies on top first and stops there: Escape on
// the crop's aspect list, the More menu or the presets list closes only that list, and no other key
// reaches the photos behind it; neither does any key while the notice is shown.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/window/open_popups.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tests::item_below;
using tests::item_named;
using tests::scene_rect;

void keep_shot(const QImage& shot, const char* name) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

class XvfbPopupKeys : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        photos = start_on_library(SAMPLE_PHOTO_TOOL, {"A.jpg", "B.jpg", "C.jpg"});
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override { stop(); }

    void open_in_editor() {
        library().open_in_editor(0);
        ASSERT_TRUE(test_support::spin_until([&] { return window->editor_showing() && window->photo_state() == 3; }, 60s));
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 30s));
    }
    void press(int key) {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key));
        QTest::qWait(150);
    }
    void click(const char* name) {
        QQuickItem* item = item_named(*window, name);
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, scene_rect(item).center().toPoint());
        QTest::qWait(200);
    }
    qsizetype popups() { return ui::window::open_popups(window.get()).size(); }

    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    ui::globals::CropState& crop() { return globals().get<ui::globals::CropState>(); }
    ui::globals::DialogsState& dialogs() { return globals().get<ui::globals::DialogsState>(); }

    fs::path photos;
};

TEST_F(XvfbPopupKeys, EscapeClosesTheTopmostListOnly) {
    ASSERT_NO_FATAL_FAILURE(open_in_editor());

    // The crop's aspect list: Escape closes the list, the crop stays open; a second Escape cancels it.
    press(Qt::Key_R);
    ASSERT_TRUE(test_support::spin_until([&] { return crop().tool_open(); }, 10s));
    ASSERT_NO_FATAL_FAILURE(click("aspect_box"));
    ASSERT_EQ(popups(), 1);
    keep_shot(window->grabWindow(), "popup_keys_aspect_list.png");
    press(Qt::Key_Escape);
    EXPECT_EQ(popups(), 0);
    EXPECT_TRUE(crop().tool_open());
    press(Qt::Key_Escape);
    EXPECT_FALSE(crop().tool_open());

    // The More menu: Escape closes it and the editor stays.
    ASSERT_NO_FATAL_FAILURE(click("more_tab"));
    ASSERT_EQ(popups(), 1);
    keep_shot(window->grabWindow(), "popup_keys_more_menu.png");
    press(Qt::Key_Escape);
    EXPECT_EQ(popups(), 0);
    EXPECT_TRUE(window->editor_showing());

    // The presets list: the same, and no key behind it steps to another photo.
    ASSERT_NO_FATAL_FAILURE(click("picker_touch"));
    ASSERT_EQ(popups(), 1);
    const int shown = library().focus_index();
    press(Qt::Key_Right);
    EXPECT_EQ(library().focus_index(), shown);
    press(Qt::Key_Escape);
    EXPECT_EQ(popups(), 0);
    EXPECT_TRUE(window->editor_showing());

    // With every list closed the shortcuts have the keys again.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->editor_showing());
}

TEST_F(XvfbPopupKeys, TheNoticeTakesTheKeysFromThePhotosBehindIt) {
    library().focus_photo_at(0);
    dialogs().set_notice_title(QStringLiteral("Can't read the folder"));
    dialogs().set_notice_text(QStringLiteral("unexpected bytes 0x6e 0x6f at the start"));
    dialogs().set_notice_visible(true);
    QTest::qWait(200);
    keep_shot(window->grabWindow(), "popup_keys_notice.png");
    press(Qt::Key_Right);
    EXPECT_EQ(library().focus_index(), 0);
    EXPECT_TRUE(dialogs().notice_visible());
    // Return closes the notice, as its OK does, and opens no photo behind it.
    press(Qt::Key_Return);
    EXPECT_FALSE(dialogs().notice_visible());
    EXPECT_EQ(library().focus_index(), 0);
    EXPECT_FALSE(window->editor_showing());

    QTest::qWait(200);
    press(Qt::Key_Right);
    EXPECT_EQ(library().focus_index(), 1);
}

}  // namespace
}  // namespace vantrel
