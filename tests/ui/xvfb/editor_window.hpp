#pragma once
// In-process whole-window tests: the main window with its editor set up on the shared device,
// shown at 1360 × 860 over the editor view, with HOME and the settings in a folder of its own.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/library/model/library.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::tests {

// Makes the main window with its editor set up on the shared device, and shows it at `size`.
inline void show_main_window(QQmlEngine& engine, QSize size, std::unique_ptr<ui::MainWindowRoot>& window,
                             std::shared_ptr<irisel::GpuContext>& gpu, std::shared_ptr<editor::EditorCell>& cell) {
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    window.reset(*made);
    auto& app = shared();
    gpu = std::make_shared<irisel::GpuContext>(app.gpu.adapter, app.gpu.device, app.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    cell = editor::current_editor();
    window->resize(size);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
}

struct EditorWindow {
    EditorWindow() {
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        // The library lists the home folder among its places: a test keeps to its own.
        ::setenv("HOME", folder.path().c_str(), 1);
    }

    // Makes the window and sets up its editor; called once the environment is as the test needs.
    void start() {
        ASSERT_NO_FATAL_FAILURE(show_main_window(engine, QSize(1360, 860), window, gpu, cell));
        window->set_editor_showing(true);
    }

    // Opens the photo (with a preview to show while it decodes, when given) and waits until it is
    // shown and developed.
    void open_photo(const std::filesystem::path& photo, std::optional<QImage> preview = std::nullopt,
                    std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        editor::load::open_photo(cell, photo, std::move(preview), std::nullopt);
        ASSERT_TRUE(test_support::spin_until(
            [&] {
                auto e = cell->borrow();
                return window->photo_state() == 3 && e->open && !e->develop_timer;
            },
            limit));
    }

    // Writes `names` as 600 × 400 sample photos (made by `sample_tool`) into a folder of their own,
    // starts the window over the library and waits until it lists them; the folder is returned.
    std::filesystem::path start_on_library(const char* sample_tool, std::initializer_list<const char*> names) {
        return start_on_library(sample_tool, std::vector<std::string>(names.begin(), names.end()));
    }
    // The same with names made by the test, at the given size.
    std::filesystem::path start_on_library(const char* sample_tool, const std::vector<std::string>& names,
                                           QSize size = QSize(600, 400)) {
        const std::filesystem::path photos = folder.path() / "photos";
        std::filesystem::create_directories(photos);
        for (const auto& name : names) {
            const std::string command = std::string(sample_tool) + " '" + (photos / name).string() + "' " +
                                        std::to_string(size.width()) + " " + std::to_string(size.height()) +
                                        " >/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        start();
        if (testing::Test::HasFatalFailure()) return photos;
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        EXPECT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == names.size(); },
                                             std::chrono::seconds(60)));
        return photos;
    }

    // Ends what `start` began, before the window goes.
    void stop() {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    ui::globals::UiGlobals& globals() { return ui::globals::UiGlobals::of(engine); }

    Shared& app = shared();  // the application exists before the engine
    test_support::TempFolder folder;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<irisel::GpuContext> gpu;
    std::shared_ptr<editor::EditorCell> cell;
};

}  // namespace vantrel::tests
