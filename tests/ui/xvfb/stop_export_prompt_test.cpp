// Under Xvfb, in process: the stop prompt of a running batch export in vantrel's window. A tick
// of "Delete the photos exported so far" followed by "Continue exporting" is forgotten: the next
// prompt of the same batch opens with the photos kept, and its stop button deletes nothing.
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

TEST(XvfbStopExportPrompt, ATickOfAnEarlierPromptIsNotCarriedOver) {
    auto& s = shared();
    test_support::TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    ::setenv("HOME", folder.path().c_str(), 1);
    const auto out = folder.path() / "out";
    std::filesystem::create_directories(out);
    std::vector<std::filesystem::path> photos;
    for (int i = 1; i <= 4; ++i) {
        const auto path = folder.path() / "in" / ("P" + std::to_string(i) + ".jpg");
        std::filesystem::create_directories(path.parent_path());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(60 * i, 120, 200 - 30 * i));
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPG", 90));
        photos.push_back(path);
    }

    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<irisel::GpuContext> gpu;
    std::shared_ptr<editor::EditorCell> cell;
    ASSERT_NO_FATAL_FAILURE(tests::show_main_window(engine, QSize(1280, 800), window, gpu, cell));
    auto& dialogs = ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>();

    auto gates = std::make_shared<Gates>();
    editor::batch_export::WorkerServices services;
    services.before_photo = [gates](std::size_t i) { gates->before(i, 2); };
    editor::batch_export::start(cell, photos, out, services);
    auto prompt_item = [&](const char* name) -> QQuickItem* {
        return tests::item_below(tests::item_named(*window, "stop_export_host"), QString::fromUtf8(name));
    };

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

    // Its stop button keeps what was written.
    tests::click(*window, prompt_item("stop_button"));
    gates->let_go(4);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));
    EXPECT_TRUE(window->status_text().startsWith("Export stopped: 3 of 4 photos exported to "))
        << window->status_text().toStdString();
    for (const char* name : {"P1.jpg", "P2.jpg", "P3.jpg"}) EXPECT_TRUE(std::filesystem::exists(out / name)) << name;

    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
