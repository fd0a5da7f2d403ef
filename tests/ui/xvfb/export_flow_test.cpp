// Under Xvfb, in process: vantrel's window with its editor set up on the shared device. The open
// photo exports to a chosen JPEG that matches the headless export of the same edit, and a batch
// of three shows its progress card, pauses behind the stop prompt and finishes. The desktop's
// dialogs are replaced by a platform that answers at once; screenshots stay in the build folder.
#include <vulkan/vulkan.h>

#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "app/editor/answering_platform.hpp"
#include "core/look/preset_file.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/export/photo_export.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QElapsedTimer>
#include <QImage>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

void keep_shot(const QImage& shot, const char* name) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

TEST(XvfbExport, TheOpenPhotoAndABatchOfThree) {
    auto& s = shared();
    test_support::TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    // The library lists the home folder among its places: a test keeps to its own.
    ::setenv("HOME", folder.path().c_str(), 1);
    const auto photo = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 640 426 >/dev/null").c_str()), 0);
    const auto out = folder.path() / "out";
    std::filesystem::create_directories(out);

    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<ui::MainWindowRoot> window(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    auto cell = editor::current_editor();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    auto& dialogs = ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>();

    editor::navigation::go_to_photo(cell, photo);
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }));
    vantrel_core::edit::Edit edit;
    {
        auto e = cell->borrow_mut();
        e->edit.develop.exposure = 0.5f;
        e->edit.develop.contrast = 1.2f;
        e->edit_changed = true;
        edit = e->edit;
    }
    QTest::qWait(300);

    // The open photo to a chosen JPEG.
    editor_test::AnsweringPlatform platform;
    platform.answer = out / "chosen.jpg";
    editor::exporting::start_export(cell, platform);
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exported "); }))
        << dialogs.notice_text().toStdString();
    keep_shot(window->grabWindow(), "export_open_photo.png");

    const auto reference = folder.path() / "reference.jpg";
    {
        irisel::GpuContext own(s.gpu.adapter, s.gpu.device, s.gpu.queue);
        auto headless = vantrel_core::photo::Photo::open(own, photo, {true, vantrel_core::edit::RawEngine::Brisco, {}});
        ASSERT_TRUE(headless);
        vantrel_core::look::LookContext looks{std::make_shared<vantrel_core::look::film::FilmLuts>(),
                                              vantrel_core::look::presets::builtin_presets(),
                                              vantrel_core::look::DefaultLook::camera()};
        ASSERT_TRUE(vantrel_core::photo::export_photo(*headless, edit, looks, reference,
                                                      vantrel_core::options::ExportOptions::defaults(), photo));
    }
    const QImage exported(QString::fromStdString((out / "chosen.jpg").string()));
    const QImage expected(QString::fromStdString(reference.string()));
    ASSERT_EQ(exported.size(), QSize(640, 426));
    ASSERT_EQ(expected.size(), exported.size());
    int worst = 0;
    for (int y = 0; y < expected.height(); y += 3)
        for (int x = 0; x < expected.width(); x += 3) {
            const QRgb a = expected.pixel(x, y), b = exported.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 3);

    // A batch of three held before its second photo: the card shows the progress.
    std::vector<std::filesystem::path> photos;
    for (int i = 1; i <= 3; ++i) {
        const auto p = folder.path() / "batch" / ("DSC_000" + std::to_string(i) + ".jpg");
        std::filesystem::create_directories(p.parent_path());
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + p.string() + " " + std::to_string(300 + i) +
                               " 200 >/dev/null").c_str()), 0);
        photos.push_back(p);
    }
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        std::atomic<bool> reached{false};
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    editor::batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t i) {
        if (i != 2) return;
        std::unique_lock lock(gate->mutex);
        gate->reached = true;
        gate->changed.wait(lock, [&] { return gate->open; });
    };
    editor::batch_export::start(cell, photos, out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->reached.load() && dialogs.exported_count() == 1; }));
    // The progress reaches the window through the UI thread's queue.
    test_support::spin_until([&] { return dialogs.export_progress_text() == QStringLiteral("2 of 3 · DSC_0002"); }, 2s);
    EXPECT_TRUE(dialogs.export_running());
    EXPECT_EQ(dialogs.export_progress_text().toStdString(), "2 of 3 · DSC_0002");
    keep_shot(window->grabWindow(), "export_batch_progress.png");

    // The card's Stop: the batch pauses after this photo and the prompt asks.
    dialogs.ask_stop_export();
    EXPECT_TRUE(dialogs.stop_export_prompt_open());
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->changed.notify_all();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.exported_count() == 2; }));
    QTest::qWait(400);
    keep_shot(window->grabWindow(), "export_batch_paused.png");
    EXPECT_EQ(dialogs.export_progress_text().toStdString(), "2 of 3 · DSC_0002");

    dialogs.continue_export();
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));
    EXPECT_TRUE(window->status_text().startsWith("Exported 3 photos to ")) << window->status_text().toStdString();
    for (const char* name : {"DSC_0001.jpg", "DSC_0002.jpg", "DSC_0003.jpg"}) EXPECT_TRUE(std::filesystem::exists(out / name));
    QTest::qWait(200);
    keep_shot(window->grabWindow(), "export_batch_done.png");

    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
