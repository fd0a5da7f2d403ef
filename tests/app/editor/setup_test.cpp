// The editor's set-up as start-up needs it now: the device identifier, saving, launch options;
// and the hand-over of closures to the UI thread.
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "support/temp_folder.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace vantrel::editor {
namespace {

// Covers both modes of make(): the path is handed through, or left empty for nullopt, and the
// three start-up flags go together.
TEST(LaunchOptions, FlagsAreOnExactlyOutsideDisplayCheckMode) {
    const auto normal = LaunchOptions::make(std::filesystem::path("a.jpg"), false);
    EXPECT_EQ(normal.path, std::filesystem::path("a.jpg"));
    EXPECT_TRUE(normal.open_catalog && normal.self_update && normal.restore_last_session);
    const auto check = LaunchOptions::make(std::nullopt, true);
    EXPECT_FALSE(check.path);
    // The flags are joined with || here and with && above, so a single flag that differs from the
    // others fails the test in either mode.
    EXPECT_FALSE(check.open_catalog || check.self_update || check.restore_last_session);
}

// Runs setup() on a real window and GPU with the configuration folder moved into a temporary one,
// so settings_file() belongs to the test alone.
class EditorSetup : public ::testing::Test {
protected:
    // The order matters: the configuration folder is set before anything can look for settings,
    // and the application object exists before the QML engine and the window that depend on it.
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        auto made = irisel::request_gpu();
        ASSERT_TRUE(made);
        gpu = *made;
        app = std::make_unique<QGuiApplication>(argc, argv);
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData("import Vantrel.Window\nMainWindowRoot {}", QUrl());
        window.reset(qobject_cast<ui::MainWindowRoot*>(component.create()));
        // The cast gives null both when the QML didn't load and when the root has another type;
        // the component's error string tells the first case.
        ASSERT_TRUE(window) << component.errorString().toStdString();
    }
    // Takes things down in the reverse order of their making. The editor goes first because it
    // keeps a plain pointer to the window, and the application goes last because Qt objects need
    // it.
    void TearDown() override {
        set_current_editor(nullptr);
        window.reset();
        engine.reset();
        app.reset();
    }
    // Wraps the same GPU handles in a new context on every call, so a test that sets up twice
    // passes a separate context object each time.
    std::shared_ptr<irisel::GpuContext> context() const {
        return std::make_shared<irisel::GpuContext>(gpu->adapter, gpu->device, gpu->queue);
    }
    // The editor set-up left in the current-editor slot.
    static EditorCell::Ref editor() { return current_editor()->borrow(); }
    std::filesystem::path settings_file() const { return folder.path() / "vantrel" / "settings.json"; }

    test_support::TempFolder folder;
    std::optional<irisel::GpuHandles> gpu;
    // QGuiApplication keeps references to argc and argv, so both must outlive it. As members
    // declared before app they are destroyed after it.
    int argc = 1;
    // A member array can't take its size from its initialiser: 18 characters and the ending zero
    // make 19.
    char name[19] = "editor_setup_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ui::MainWindowRoot> window;
};

TEST_F(EditorSetup, FillsAnEmptyDeviceIdAndSavesTheSettings) {
    settings::Settings loaded;
    loaded.last_session = settings::LastSession{"/photos", std::nullopt, false};
    setup(*window, context(), loaded, LaunchOptions::make(std::nullopt, false), false);
    {
        // The qualified name is needed because the new local variable already hides the function
        // in its own initialiser. The block ends this borrow before the second set-up.
        auto editor = EditorSetup::editor();
        // The length has to be asserted first: an empty identifier would pass both searches below,
        // having no wrong character and being found in any text.
        ASSERT_EQ(editor->settings.device_id.size(), 16u);
        EXPECT_EQ(editor->settings.device_id.find_first_not_of("0123456789abcdef"), std::string::npos);
        // The last session stays as it was loaded.
        EXPECT_EQ(editor->settings.last_session, loaded.last_session);
        std::ifstream file(settings_file());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(editor->settings.device_id), std::string::npos);
    }

    settings::Settings kept;
    // An identifier that is already there must come through unchanged, not be replaced by a new
    // one.
    kept.device_id = "0123456789abcdef";
    setup(*window, context(), kept, LaunchOptions::make(std::nullopt, false), false);
    EXPECT_EQ(EditorSetup::editor()->settings.device_id, "0123456789abcdef");
}

TEST_F(EditorSetup, DisplayCheckModeWritesNothing) {
    setup(*window, context(), settings::Settings{}, LaunchOptions::make(std::nullopt, true), true);
    auto editor = EditorSetup::editor();
    EXPECT_FALSE(editor->settings.device_id.empty());
    // The identifier exists in memory, yet even an explicit save leaves no file, so the check
    // below covers this call as well as the set-up's own saving.
    editor->settings.save();
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

// What the settings' load found wrong with their file is said once the window is up.
TEST_F(EditorSetup, SettingsThatCantBeReadAreSaid) {
    auto launch = LaunchOptions::make(std::nullopt, true);
    launch.settings_problem = "The settings in /c/settings.json can't be read (not a regular file)";
    setup(*window, context(), settings::Settings{}, std::move(launch), true);
    const auto& dialogs = ui::globals::UiGlobals::of(*window).get<ui::globals::DialogsState>();
    EXPECT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Settings can't be read");
    EXPECT_EQ(dialogs.notice_text().toStdString(), "The settings in /c/settings.json can't be read (not a regular file)");
}

// Goes through three phases of the event loop: not yet run, running, and ended. A closure is kept
// in the first, run in the second and dropped with a warning in the third.
TEST(HandToUi, WaitsForTheLoopRunsInOrderOnTheUiThreadAndIsDroppedOnceItEnded) {
    int argc = 1;
    char name[] = "editor_setup_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    base::log::Capture log;
    constexpr const char* warning = "Could not hand a result to the UI thread: ";

    // Start-up's workers can finish before the loop first runs: their results wait for it.
    std::vector<int> order;
    std::thread::id ran_on;
    // Joining the thread makes sure closure 1 is handed over before closure 2, which the expected
    // order {1, 2} relies on.
    std::thread([&] { shared::hand_to_ui([&] { order.push_back(1); }); }).join();
    EXPECT_FALSE(log.contains("vantrel::editor::shared", warning));

    shared::set_event_loop_alive(true);
    std::thread([&] {
        shared::hand_to_ui([&] {
            order.push_back(2);
            ran_on = std::this_thread::get_id();
            // Quitting from inside the closure is what lets exec() return, so this also shows that
            // the loop ran it.
            QCoreApplication::quit();
        });
    }).join();
    app.exec();
    shared::set_event_loop_alive(false);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ran_on, std::this_thread::get_id());

    shared::hand_to_ui([] { ADD_FAILURE() << "ran after the loop ended"; });
    // Gives a closure that was queued by mistake the chance to run and report its failure before
    // the warning is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.contains("vantrel::editor::shared", warning));
}

}  // namespace
}  // namespace vantrel::editor
