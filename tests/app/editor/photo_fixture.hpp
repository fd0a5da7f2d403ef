#pragma once
// Photos opened on the real parts: the image loader thread, the catalog thread on SQLite in a
// temporary folder, the software GPU device and the toolkit's timers. The program's set-up builds
// the editor over a bare main window root, or over the whole window when `main_window` is set
// before SetUp.
#include "app/editor/edits/commit.hpp"
#include "app/editor/file_watch/file_watch.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/on_photo_loaded.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/photo/source.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "app/ui/common/engine_image.hpp"
#include "app/window/create_main_window.hpp"
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <chrono>
#include <cstdlib>
#include <fstream>

namespace vantrel::editor::test_fixture {

using namespace std::chrono_literals;
using vantrel_store::StoreRequest;

class PhotoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        // The library lists the home folder among its places: a test keeps to its own.
        ::setenv("HOME", folder.path().c_str(), 1);
        auto made = irisel::request_gpu();
        ASSERT_TRUE(made);
        gpu = *made;
        app = std::make_unique<QGuiApplication>(argc, argv);
        engine = std::make_unique<QQmlEngine>();
        if (main_window) {
            auto made = window::create_main_window(*engine, false);
            ASSERT_TRUE(made) << made.error();
            window.reset(*made);
        } else {
            QQmlComponent component(engine.get());
            component.setData("import Vantrel.Window\nMainWindowRoot {}", QUrl());
            window.reset(qobject_cast<ui::MainWindowRoot*>(component.create()));
            ASSERT_TRUE(window) << component.errorString().toStdString();
        }
        setup(*window, std::make_shared<irisel::GpuContext>(gpu->adapter, gpu->device, gpu->queue), settings::Settings{},
              LaunchOptions::make(std::nullopt, false), false);
        cell = current_editor();
        shared::set_event_loop_alive(true);
        photo_a = write_photo("a.jpg", Qt::darkCyan);
        photo_b = write_photo("b.jpg", Qt::darkYellow);
    }
    void TearDown() override {
        shared::set_event_loop_alive(false);
        cell.reset();
        set_current_editor(nullptr);
        window.reset();
        engine.reset();
        app.reset();
    }

    std::filesystem::path write_photo(const char* name, Qt::GlobalColor colour) const {
        QImage image(96, 64, QImage::Format_RGB32);
        image.fill(colour);
        const auto path = folder.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "JPG"));
        return path;
    }
    template <class G>
    G& global() {
        return ui::globals::UiGlobals::of(*window).get<G>();
    }
    // Runs the event loop until the condition holds or the time is up.
    static bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        return test_support::spin_until(done, limit);
    }
    static void spin_for(std::chrono::milliseconds time) { test_support::spin_for(time); }
    bool open(const std::filesystem::path& path) {
        navigation::go_to_photo(cell, path);
        return spin_until([&] {
            if (spy) spy->drain();
            auto editor = cell->borrow();
            return (window->photo_state() == 3 || !window->open_error().isEmpty()) && editor->file == path &&
                   (!editor->develop_timer || !editor->develop_timer->active());
        });
    }
    // The editor talks to a store that only records from here on; the requests it drains are
    // dropped, which answers the loader's history lookups with none.
    struct Spy {
        base::Receiver<StoreRequest> requests;
        int saved = 0;
        void drain() {
            while (auto request = requests.try_recv()) saved += std::holds_alternative<StoreRequest::Save>(request->value);
        }
        // Saves since the last call.
        int saves() {
            drain();
            return std::exchange(saved, 0);
        }
    };
    Spy& spy_on_store() {
        auto [sender, receiver] = base::channel<StoreRequest>();
        cell->borrow_mut()->store = vantrel_store::EditStore(std::move(sender), folder.path());
        spy.emplace(Spy{std::move(receiver)});
        return *spy;
    }
    std::optional<Spy> spy;
    // The canvas's engine image in the whole window; items the QML made hang in the item tree,
    // not always in the object tree.
    ui::EngineImage* viewport_image() const {
        std::function<ui::EngineImage*(QQuickItem*)> find = [&](QQuickItem* item) -> ui::EngineImage* {
            if (item->objectName() == "viewport_image") return qobject_cast<ui::EngineImage*>(item);
            for (auto* child : item->childItems())
                if (auto* found = find(child)) return found;
            return nullptr;
        };
        return find(window->contentItem());
    }
    vantrel_store::EditStore real_store() { return cell->borrow()->store->clone(); }

    // The program's whole window (its canvas and engine images) instead of a bare root.
    bool main_window = false;
    test_support::TempFolder folder;
    std::optional<irisel::GpuHandles> gpu;
    int argc = 1;
    char name[18] = "editor_open_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<EditorCell> cell;
    std::filesystem::path photo_a, photo_b;
};

}  // namespace vantrel::editor::test_fixture
