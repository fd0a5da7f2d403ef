// Under Xvfb, in process, with real keys: Ctrl+I describes the photo of the page shown, the
// library's current photo in the library (whatever the editor has open, or with nothing open),
// the editor's open photo in Develop.
#include "ui/xvfb/walk_window.hpp"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
namespace key = tests::keysym;

class XvfbFileInfoTarget : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"IMG_5000.jpg", "IMG_5001.jpg", "IMG_5002.jpg"})); }

    // Ctrl+I opens the window; its "Name" row and its title, then Ctrl+I closes it again.
    struct Described {
        std::string name, title;
        bool dimensions = false;
    };
    Described control_i() {
        Described out;
        input->key('i', {key::control});
        EXPECT_TRUE(test_support::spin_until([&] { return dialogs().file_info_open() && shown("file_info_window"); }, 10s));
        QTest::qWait(300);
        for (const QVariant& row : dialogs().file_info_rows()->rows()) {
            const QVariantMap map = row.toMap();
            if (map.value("label").toString() == "Name") out.name = map.value("value").toString().toStdString();
            if (map.value("label").toString() == "Dimensions") out.dimensions = true;
        }
        if (QQuickItem* window_item = shown("file_info_window"))
            if (QQuickItem* title = tests::item_below(window_item, QStringLiteral("title")))
                out.title = title->property("text").toString().toStdString();
        input->key('i', {key::control});
        EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().file_info_open(); }, 10s));
        return out;
    }
};

TEST_F(XvfbFileInfoTarget, ControlIDescribesThePhotoOfThePageShown) {
    // Nothing open in the editor yet: the library's current photo.
    library().focus_photo_at(1);
    QTest::qWait(300);
    auto described = control_i();
    EXPECT_EQ(described.name, "IMG_5001.jpg");
    EXPECT_EQ(described.title, "IMG_5001.jpg");

    // IMG_5000 open in the editor, then back in the library with IMG_5002 current.
    library().focus_photo_at(0);
    ASSERT_NO_FATAL_FAILURE(to_editor());
    ASSERT_NO_FATAL_FAILURE(to_library());
    input->key(key::right);
    input->key(key::right);
    ASSERT_TRUE(test_support::spin_until([&] { return library().focus_index() == 2; }, 5s));
    ASSERT_EQ(window->photo_name().toStdString(), "IMG_5000.jpg");
    input->key('i', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return shown("file_info_window") != nullptr; }, 10s));
    QTest::qWait(300);
    keep_shot("file_info_in_library.png");
    input->key('i', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().file_info_open(); }, 10s));
    described = control_i();
    EXPECT_EQ(described.name, "IMG_5002.jpg");
    EXPECT_EQ(described.title, "IMG_5002.jpg");

    // The library's current photo open in the editor too: all the editor knows of it.
    library().focus_photo_at(0);
    QTest::qWait(300);
    EXPECT_TRUE(control_i().dimensions) << "the open photo's size";

    // In Develop: the editor's photo.
    library().focus_photo_at(2);
    ASSERT_NO_FATAL_FAILURE(to_editor());
    input->key(key::left);
    ASSERT_TRUE(test_support::spin_until([&] {
        return window->photo_name() == "IMG_5001.jpg" && window->photo_state() == 3;
    }, 30s));
    described = control_i();
    EXPECT_EQ(described.name, "IMG_5001.jpg");
    EXPECT_EQ(described.title, "IMG_5001.jpg");
    EXPECT_TRUE(described.dimensions);
}

}  // namespace
}  // namespace vantrel
