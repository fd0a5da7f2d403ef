// Under Xvfb, in process: the stop prompt of a running batch export in vantrel's window. A tick
// of "Delete the photos exported so far" followed by "Continue exporting" is forgotten: the next
// prompt of the same batch opens with the photos kept, and its stop button deletes nothing. A
// stop leaves out the photo in hand, as the prompt says, and deletes the count its button says;
// waiting instead lets that photo finish and join the count. The card says the export is
// stopping from the moment it is stopped.
#include <vulkan/vulkan.h>

#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace vantrel {
namespace {

// Holds the batch worker before the photos it names until the test lets each go.
struct Gates {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t reached = 0;
    std::size_t open_up_to = 0;

    void before(std::size_t photo, std::size_t held_from) {
        if (photo < held_from) return;
        std::unique_lock lock(mutex);
        reached = photo;
        changed.notify_all();
        changed.wait(lock, [&] { return open_up_to >= photo; });
    }
    std::size_t at() {
        std::lock_guard lock(mutex);
        return reached;
    }
    void let_go(std::size_t photo) {
        {
            std::lock_guard lock(mutex);
            open_up_to = photo;
        }
        changed.notify_all();
    }
};

QString text_of(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("(none)"); }

// The files a folder holds, temporaries too.
std::size_t files_in(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

class XvfbStopExportPrompt : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        ::setenv("HOME", folder.path().c_str(), 1);
        for (int i = 1; i <= 4; ++i) {
            const auto path = folder.path() / "in" / ("P" + std::to_string(i) + ".jpg");
            std::filesystem::create_directories(path.parent_path());
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(qRgb(60 * i, 120, 200 - 30 * i));
            ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPG", 90));
            photos.push_back(path);
        }
        ASSERT_NO_FATAL_FAILURE(tests::show_main_window(engine, QSize(1280, 800), window, gpu, cell));
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
        expect_no_validation_messages(app);
    }

    ui::globals::DialogsState& dialogs() { return ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>(); }
    // A batch of `count` photos into a fresh folder `name`, held before each photo from `held_from` on.
    std::filesystem::path start(const char* name, std::size_t count, std::size_t held_from) {
        const auto out = folder.path() / name;
        std::filesystem::create_directories(out);
        gates = std::make_shared<Gates>();
        editor::batch_export::WorkerServices services;
        services.before_photo = [gates = gates, held_from](std::size_t i) { gates->before(i, held_from); };
        editor::batch_export::start(cell, {photos.begin(), photos.begin() + static_cast<std::ptrdiff_t>(count)}, out,
                                    services);
        return out;
    }
    QQuickItem* prompt_item(const char* name) {
        return tests::item_below(tests::item_named(*window, "stop_export_host"), QString::fromUtf8(name));
    }
    QQuickItem* card_item(const char* name) {
        return tests::item_below(tests::item_named(*window, "export_status_place"), QString::fromUtf8(name));
    }
    // The prompt asked for with the photo `at` in hand and `written` written, deletion ticked.
    void ask_to_delete(std::size_t at, int written) {
        ASSERT_TRUE(test_support::spin_until([&] { return gates->at() == at && dialogs().exported_count() == written; }));
        dialogs().ask_stop_export();
        ASSERT_TRUE(test_support::spin_until([&] { return prompt_item("delete_row") != nullptr; }));
        QTest::qWait(300);
        tests::click(*window, prompt_item("delete_row"));
    }

    // The application first: the engine needs it.
    Shared& app = shared();
    test_support::TempFolder folder;
    std::vector<std::filesystem::path> photos;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<irisel::GpuContext> gpu;
    std::shared_ptr<editor::EditorCell> cell;
    std::shared_ptr<Gates> gates;
};

TEST_F(XvfbStopExportPrompt, ATickOfAnEarlierPromptIsNotCarriedOver) {
    auto& dialogs = this->dialogs();
    const auto out = start("out", 4, 2);

    // First prompt, with one photo written: the user ticks deletion, then goes on after all.
    ASSERT_TRUE(test_support::spin_until([&] { return gates->at() == 2 && dialogs.exported_count() == 1; }));
    dialogs.ask_stop_export();
    ASSERT_TRUE(test_support::spin_until([&] { return prompt_item("delete_row") != nullptr; }));
    QTest::qWait(300);
    tests::click(*window, prompt_item("delete_row"));
    ASSERT_TRUE(test_support::spin_until([&] { return text_of(prompt_item("stop_button")) == "Stop and delete 1 photo"; }))
        << text_of(prompt_item("stop_button")).toStdString();
    tests::click(*window, prompt_item("continue_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.stop_export_prompt_open(); }));
    gates->let_go(2);

    // Second prompt, two photos later: it opens with the photos kept.
    ASSERT_TRUE(test_support::spin_until([&] { return gates->at() == 3 && dialogs.exported_count() == 2; }));
    dialogs.ask_stop_export();
    ASSERT_TRUE(test_support::spin_until([&] { return prompt_item("delete_row") != nullptr; }));
    QTest::qWait(300);
    EXPECT_FALSE(prompt_item("delete_row")->property("checked").toBool());
    EXPECT_EQ(text_of(prompt_item("stop_button")).toStdString(), "Stop export");
    EXPECT_TRUE(window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/stop_export_second_prompt.png")));

    // Its stop button keeps what was written; the photo in hand is left out.
    tests::click(*window, prompt_item("stop_button"));
    gates->let_go(4);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));
    EXPECT_TRUE(window->status_text().startsWith("Export stopped: 2 of 4 photos exported to "))
        << window->status_text().toStdString();
    for (const char* name : {"P1.jpg", "P2.jpg"}) EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_EQ(files_in(out), 2u);
}

TEST_F(XvfbStopExportPrompt, AStopDeletesWhatItSaysAndWaitingLetsThePhotoInHandFinish) {
    auto& dialogs = this->dialogs();
    // Stopped with one photo written and the second in hand: the second is left out, as said.
    const auto out = start("stopped", 3, 2);
    ASSERT_NO_FATAL_FAILURE(ask_to_delete(2, 1));
    EXPECT_EQ(text_of(prompt_item("message")).toStdString(),
              "Paused. 1 photo exported so far to " + dialogs.export_destination().toStdString() +
                  ". P2.jpg is still being exported: stopping now leaves it out.");
    ASSERT_EQ(text_of(prompt_item("stop_button")).toStdString(), "Stop and delete 1 photo");
    EXPECT_TRUE(window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/stop_export_photo_in_hand.png")));
    tests::click(*window, prompt_item("stop_button"));
    // At once, before the photo in hand is done with: the card says so and has nothing to stop.
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.stop_export_prompt_open(); }));
    QTest::qWait(100);
    EXPECT_EQ(text_of(card_item("export_title")).toStdString(), "Stopping the export…");
    ASSERT_TRUE(card_item("stop_button"));
    EXPECT_FALSE(card_item("stop_button")->isEnabled());
    EXPECT_TRUE(window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/export_card_stopping.png")));
    gates->let_go(3);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));
    EXPECT_EQ(window->status_text().toStdString(), "Export stopped: the 1 photo exported was deleted");
    EXPECT_EQ(files_in(out), 0u);

    // Asked with the second photo in hand, but answered once it is written: it joins the count,
    // and the button deletes the two it then offers.
    const auto waited = start("waited", 3, 2);
    ASSERT_NO_FATAL_FAILURE(ask_to_delete(2, 1));
    ASSERT_TRUE(text_of(prompt_item("message")).contains("P2.jpg is still being exported"));
    gates->let_go(2);
    ASSERT_TRUE(test_support::spin_until([&] { return text_of(prompt_item("stop_button")) == "Stop and delete 2 photos"; }))
        << text_of(prompt_item("stop_button")).toStdString();
    EXPECT_FALSE(text_of(prompt_item("message")).contains("still being exported")) << text_of(prompt_item("message")).toStdString();
    EXPECT_EQ(files_in(waited), 2u);
    tests::click(*window, prompt_item("stop_button"));
    gates->let_go(3);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));
    EXPECT_EQ(window->status_text().toStdString(), "Export stopped: the 2 photos exported were deleted");
    EXPECT_EQ(files_in(waited), 0u);
}

}  // namespace
}  // namespace vantrel
