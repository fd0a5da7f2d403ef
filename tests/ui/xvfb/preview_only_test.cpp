// Under Xvfb, in process: a RAW file whose full decode fails behind its embedded preview. The
// preview stays on the canvas, the develop panel says why it takes no edits (no spinner: nothing
// is under way), and a drag on its Exposure slider changes nothing, so no edit is made that could
// not be kept.
#include <vulkan/vulkan.h>

#include "app/editor/load/loaded_photo.hpp"
#include "app/editor/load/on_photo_loaded.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "core/photo/source.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using tests::loaded;

class XvfbPreviewOnly : public testing::Test, protected tests::EditorWindow {};

TEST_F(XvfbPreviewOnly, AFailedRawDecodeLeavesItsPreviewShownButNotEdited) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto stand_in = folder.path() / "preview.jpg";
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(40 + x / 4, 120, 200 - y / 3));
    ASSERT_TRUE(picture.save(QString::fromStdString(stand_in.string()), "JPG", 92));
    const auto broken = folder.path() / "broken.dng";
    std::ofstream(broken) << "not a RAW file";

    // The embedded preview is shown before the loader's answer can be: that answer waits for the
    // event loop, which hasn't turned yet.
    editor::navigation::go_to_photo(cell, broken);
    auto preview = std::make_shared<editor::load::LoadedPhoto>();
    auto decoded = vantrel_core::photo::Source::load(stand_in, {});
    ASSERT_TRUE(decoded);
    preview->decoded = std::move(decoded);
    preview->file_name = "broken.dng";
    preview->generation = cell->borrow()->load_generation;
    preview->kind = editor::load::LoadKind::Preview;
    editor::load::on_photo_loaded(cell, std::move(preview));

    auto& dialogs = globals().get<ui::globals::DialogsState>();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, 30s));
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Couldn't develop the RAW file");
    dialogs.set_notice_visible(false);
    EXPECT_EQ(window->photo_state(), 3);
    QTest::qWait(300);

    // A drag across the develop panel where Exposure lies reaches nothing: no edit is made.
    QQuickItem* exposure = tests::item_below(loaded(tests::item_named(*window, "light_slot")), "exposure");
    ASSERT_NE(exposure, nullptr);
    const QPointF from = exposure->mapToScene(QPointF(exposure->width() / 2, exposure->height() - 8));
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(window.get(), (from + QPointF(6.0 * i, 0)).toPoint());
        QTest::qWait(16);
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, (from + QPointF(60, 0)).toPoint());
    QTest::qWait(300);
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0.0f) << "an edit was made that nothing keeps";
    EXPECT_FALSE(window->property("photo_editable").toBool());

    // The panel says why, without a spinner: nothing is under way.
    QQuickItem* card = loaded(tests::item_named(*window, "activity_place"));
    ASSERT_NE(card, nullptr) << "the develop panel's notice";
    EXPECT_EQ(tests::item_below(card, "notice_text")->property("text").toString().toStdString(),
              "Couldn't develop the RAW file");
    EXPECT_FALSE(loaded(tests::item_below(card, "notice_spinner")));
    EXPECT_TRUE(window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/preview_only.png")));

    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(app);
}

}  // namespace
}  // namespace vantrel
