// Under Xvfb, in process: the edit history on a real photo, from first step to last through the
// real window. Three develop changes make three steps; the title bar's undo and redo walk them,
// a click on the panel's oldest row jumps back to the photo as it opened, and the panel's Clear,
// once confirmed, leaves one step holding the edit on screen. After each move the open edit, the
// develop panel's values and the panel's rows agree.
#include <vulkan/vulkan.h>

#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "support/spin_until.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using tests::item_below;
using tests::item_named;

// A visible item below `root` with this name whose `text` reads `text`.
QQuickItem* text_item(QQuickItem* root, const QString& name, const QString& text) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->property("text").toString() == text && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (auto* found = text_item(child, name, text)) return found;
    return nullptr;
}

class XvfbHistory : public testing::Test, protected tests::EditorWindow {
protected:
    ui::globals::DevelopState& develop() { return globals().get<ui::globals::DevelopState>(); }
    ui::globals::HistoryState& history() { return globals().get<ui::globals::HistoryState>(); }
    int steps() { return history().steps()->count(); }
    std::string label(int row) { return history().steps()->at(row).toMap()["label"].toString().toStdString(); }
    vantrel_core::edit::DevelopParameters open_develop() { return cell->borrow()->edit.develop; }

    // A change through the develop panel's global, as a slider makes it; waits for its step.
    void change(void (ui::globals::DevelopState::*set)(const float&), float value) {
        const int before = steps();
        (develop().*set)(value);
        ASSERT_TRUE(test_support::spin_until([&] { return steps() == before + 1; }, 30s)) << steps() << " steps";
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    // No frame is asked for or under way: what the last action changed is drawn and recorded.
    void settle() {
        ASSERT_TRUE(test_support::spin_until([&] {
            auto e = cell->borrow();
            return !e->frame_pending && !e->develop_timer;
        }, 30s)) << "the editor stays busy";
    }
    void click(QQuickItem* item) { tests::click(*window, item); }
    QQuickItem* title_button(const char* name) { return item_below(item_named(*window, "history_group"), QString::fromUtf8(name)); }
};

TEST_F(XvfbHistory, UndoRedoJumpAndClearMoveTheEditAndTheRows) {
    const auto photo = folder.path() / "meadow.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 900 600 >/dev/null").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open_photo(photo));
    ASSERT_TRUE(test_support::spin_until([&] { return steps() == 1; }, 20s));
    EXPECT_EQ(label(0), "Opened");

    ASSERT_NO_FATAL_FAILURE(change(&ui::globals::DevelopState::set_exposure, 0.5f));
    ASSERT_NO_FATAL_FAILURE(change(&ui::globals::DevelopState::set_contrast, 20.0f));
    ASSERT_NO_FATAL_FAILURE(change(&ui::globals::DevelopState::set_highlights, -30.0f));
    ASSERT_EQ(steps(), 4);
    EXPECT_EQ(history().current_step(), 0) << "the newest step is current";
    EXPECT_TRUE(history().can_undo());
    EXPECT_FALSE(history().can_redo());
    const auto last = open_develop();
    EXPECT_FLOAT_EQ(last.highlights, -0.3f);

    // Undo from the title bar: the highlights change is gone from the edit and the panel; the
    // step stays listed, undone, and redo becomes possible.
    click(title_button("undo_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return history().current_step() == 1; }, 10s));
    EXPECT_FLOAT_EQ(open_develop().highlights, 0.0f);
    EXPECT_FLOAT_EQ(develop().highlights(), 0.0f);
    EXPECT_FLOAT_EQ(open_develop().exposure, 0.5f);
    EXPECT_TRUE(history().can_redo());
    EXPECT_EQ(steps(), 4);
    EXPECT_TRUE(history().steps()->at(0).toMap()["undone"].toBool());

    // Redo brings it back.
    ASSERT_NO_FATAL_FAILURE(settle());
    click(title_button("redo_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return history().current_step() == 0; }, 10s));
    EXPECT_FLOAT_EQ(open_develop().highlights, -0.3f);
    EXPECT_FLOAT_EQ(develop().highlights(), -30.0f);
    EXPECT_FALSE(history().can_redo());

    // The panel from the title bar; its oldest row jumps back to the photo as it opened.
    ASSERT_NO_FATAL_FAILURE(settle());
    click(title_button("history_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return item_named(*window, "history_panel") != nullptr; }, 10s));
    QQuickItem* panel = item_named(*window, "history_panel");
    QQuickItem* oldest = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        return (oldest = text_item(panel, "label", "Start \u00b7 Opened")) != nullptr;
    }, 10s));
    QTest::qWait(300);  // hover colours settle, for the picture only
    window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/history_flow_panel.png"));
    click(oldest->parentItem());
    ASSERT_TRUE(test_support::spin_until([&] { return history().current_step() == 3; }, 10s));
    const auto opened = open_develop();
    EXPECT_FLOAT_EQ(opened.exposure, 0.0f);
    EXPECT_FLOAT_EQ(opened.highlights, 0.0f);
    EXPECT_FLOAT_EQ(develop().exposure(), 0.0f);
    EXPECT_FALSE(history().can_undo());
    EXPECT_TRUE(history().can_redo());

    // Clear asks first; once confirmed one step is left, holding the edit on screen.
    ASSERT_NO_FATAL_FAILURE(settle());
    click(item_below(panel, QStringLiteral("clear_history_button")));
    QQuickItem* question = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        question = item_below(panel, QStringLiteral("clear_question"));
        return question && question->isVisible() && item_below(question, QStringLiteral("clear_button"));
    }, 10s));
    ASSERT_NO_FATAL_FAILURE(settle());
    click(item_below(question, QStringLiteral("clear_button")));
    ASSERT_TRUE(test_support::spin_until([&] { return steps() == 1; }, 10s));
    EXPECT_EQ(label(0), "History cleared");
    EXPECT_EQ(history().current_step(), 0);
    EXPECT_FALSE(history().can_undo());
    EXPECT_FALSE(history().can_redo());
    EXPECT_EQ(open_develop(), opened) << "clearing keeps the edit as it is";
    {
        auto e = cell->borrow();
        ASSERT_TRUE(e->history);
        EXPECT_EQ(e->history->steps().size(), 1u);
    }
    QTest::qWait(300);  // hover colours settle, for the picture only
    window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/history_flow_cleared.png"));
}

}  // namespace
}  // namespace vantrel
