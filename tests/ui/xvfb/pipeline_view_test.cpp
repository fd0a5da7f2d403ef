// Under Xvfb, in process: a developer's profiling run (VANTREL_PROFILING) over a RAW photo. The
// GPU timing card's "Pipeline" button opens the pipeline view: one column per stage of the open
// photo's chain with live timings, and the Source card lists the RAW development's passes when
// expanded; closing and reopening keeps it expanded.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/profiling/profiling_session.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Follows a profiling run through its pipeline view by looking items up by object name in the
// window's visual tree, clicking them, and comparing the cards on screen with the rows of the
// profiling state. The lookups walk childItems() depth first, because items made by a delegate
// needn't be QObject children of the item that shows them. This one returns the first match, or
// null. State changes are checked right after a click, while items are waited for, since they are
// created and destroyed later.
QQuickItem* pipeline_item_below(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = pipeline_item_below(child, name)) return found;
    return nullptr;
}

// Appends matches in depth-first order without clearing `out`, and goes on below a match, so
// nested items of the same name are found too.
void all_below(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& out) {
    if (!item) return;
    if (item->objectName() == name) out.push_back(item);
    for (QQuickItem* child : item->childItems()) all_below(child, name, out);
}

// A missing key, or a row that isn't a map, gives an empty string, so a comparison fails instead
// of crashing.
QString field(const QVariant& row, const char* name) { return row.toMap().value(QString::fromUtf8(name)).toString(); }

// A plain object and not a googletest fixture: its constructor does the set-up, and the test opens
// the photo itself.
struct RawProfiledWindow : tests::EditorWindow {
    // The environment is set before start(), so that everything start() builds sees it.
    RawProfiledWindow() {
        ::setenv("VANTREL_PROFILING", "1", 1);
        ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1);
        photo = folder.path() / "frame.dng";
        // A failed tool is recorded but doesn't end the set-up: ASSERT macros return from the
        // function and can't be used in a constructor.
        EXPECT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + photo.string() + " 600 400 >/dev/null").c_str()), 0);
        start();
    }
    // Runs before the base's destructor, so the profiling session goes while the base's window and
    // cell still exist.
    ~RawProfiledWindow() {
        ::unsetenv("VANTREL_PROFILING");
        if (cell) cell->borrow_mut()->profiling.reset();
    }

    void open() { open_photo(photo, std::nullopt, std::chrono::seconds(90)); }
    // Clicks the middle of the item's width, at most 12 pixels below its top: an item 40 high is
    // clicked at 12, one 16 high at 8. The ASSERT for a missing item leaves only this method, so
    // the caller goes on and has to check the click's effect itself.
    void click(const char* name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, std::min(target->height() / 2, 12.0)));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    ui::globals::ProfilingState& profiling() { return globals().get<ui::globals::ProfilingState>(); }
    // Searches anew on each call. Pointers shouldn't be kept across a close of the view, which
    // destroys its items.
    QQuickItem* item(const char* name) { return pipeline_item_below(window->contentItem(), QString::fromUtf8(name)); }
    std::vector<QQuickItem*> items(const char* name) {
        std::vector<QQuickItem*> out;
        all_below(window->contentItem(), QString::fromUtf8(name), out);
        return out;
    }
    void keep_shot(const char* name) {
        EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }

    std::filesystem::path photo;
};

TEST(XvfbPipelineView, ShowsTheOpenRawPhotosStagesAndItsDevelopmentPasses) {
    RawProfiledWindow run;
    run.open();
    ASSERT_TRUE(test_support::spin_until([&] { return run.item("pipeline_button") != nullptr; }, 20s));
    run.globals().get<ui::globals::DevelopState>().set_exposure(0.7f);
    run.click("pipeline_button");
    ASSERT_TRUE(run.profiling().show_pipeline());
    ASSERT_TRUE(test_support::spin_until([&] { return run.item("pipeline_view") != nullptr; }, 10s));

    // One column per stage of the chain and one for the display, with real figures.
    const auto& stages = *run.profiling().pipeline_stages();
    // Rows can be there before their timings are, so this waits for a Develop card whose value
    // ends in " ms", reading the model again on each poll.
    ASSERT_TRUE(test_support::spin_until([&] {
        for (const auto& row : stages.rows())
            if (field(row.toMap().value("card"), "title") == "Develop" &&
                field(row.toMap().value("card"), "value").endsWith(" ms"))
                return true;
        return false;
    }, 30s)) << stages.count() << " stages";
    // Collected after the wait above, which saw at least the Develop row, so front() and back()
    // have something to return.
    std::vector<QString> titles;
    for (const auto& row : stages.rows()) titles.push_back(field(row.toMap().value("card"), "title"));
    EXPECT_EQ(titles.front(), "Noise reduction");
    EXPECT_EQ(titles.back(), "Display");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Develop"), titles.end());
    // The cards follow the model with a delay; both counts are read again on each poll, so a row
    // added meanwhile is allowed for.
    ASSERT_TRUE(test_support::spin_until([&] { return run.items("stage_card").size() == static_cast<std::size_t>(stages.rows().size()); }, 10s));
    for (QQuickItem* card : run.items("stage_card")) {
        const QString value = card->property("value_text").toString();
        EXPECT_FALSE(value.isEmpty());
    }
    EXPECT_EQ(run.profiling().pipeline_cards()->count(), 3);
    EXPECT_GT(run.profiling().pipeline_connectors()->count(), 0);
    QTest::qWait(400);
    run.keep_shot("pipeline_view.png");
    // The columns past the third are reached by scrolling.
    QQuickItem* scroll = run.item("pipeline_scroll");
    ASSERT_NE(scroll, nullptr);
    // The largest contentX the view can scroll to: content 1500 wide in a view 900 wide gives 600.
    // Zero or less would mean that nothing lies outside the view.
    const double reach = scroll->property("contentWidth").toDouble() - scroll->width();
    EXPECT_GT(reach, 0);
    scroll->setProperty("contentX", reach);
    QTest::qWait(400);
    run.keep_shot("pipeline_view_scrolled.png");
    // Back to the start, so that the next clicks meet the view as it opened.
    scroll->setProperty("contentX", 0);

    // The Source card lists the RAW development's passes once expanded.
    EXPECT_TRUE(run.items("source_step_card").empty());
    run.click("source_toggle");
    ASSERT_TRUE(run.profiling().pipeline_source_expanded());
    // No such card existed before the click, so any found now comes from the expansion.
    ASSERT_TRUE(test_support::spin_until([&] { return !run.items("source_step_card").empty(); }, 10s));
    std::vector<QString> steps;
    for (QQuickItem* card : run.items("source_step_card"))
        steps.push_back(pipeline_item_below(card, QStringLiteral("card_title"))->property("text").toString());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "write_output"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "GPU development"), steps.end());
    EXPECT_FALSE(run.profiling().pipeline_source_summary().isEmpty());
    QTest::qWait(400);
    run.keep_shot("pipeline_view_source.png");

    // Closed and opened again: the Source card stays expanded.
    run.click("close_area");
    EXPECT_FALSE(run.profiling().show_pipeline());
    // The old view has to be gone before the button is clicked again, or its remaining cards could
    // satisfy the last wait.
    ASSERT_TRUE(test_support::spin_until([&] { return run.item("pipeline_view") == nullptr; }, 10s));
    run.click("pipeline_button");
    // The toggle isn't clicked this time: the cards can only show if the expanded state outlived
    // the view's items.
    ASSERT_TRUE(test_support::spin_until([&] { return !run.items("source_step_card").empty(); }, 10s));
    // ADD_FAILURE doesn't end the test, so every validation message is reported and not just the
    // first.
    for (const auto& message : shared().gpu.instance.validation_messages()) ADD_FAILURE() << message;
}

}  // namespace
}  // namespace vantrel
