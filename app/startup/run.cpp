#include "app/startup/run.hpp"

#include "app/args/args.hpp"
#include "app/args/crash_test.hpp"
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/last_session.hpp"
#include "app/editor/setup.hpp"
#include "app/profiling/stall_watch.hpp"
#include "store/thread/run.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/reports/module_facts.hpp"
#include "app/reports/reports.hpp"
#include "app/settings/settings.hpp"
#include "app/editor/masks/paint_replay.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/library/wiring/library_wiring.hpp"
#include "app/single_instance/election.hpp"
#include "app/single_instance/listener.hpp"
#include "app/single_instance/marker.hpp"
#include "app/startup/display_probe.hpp"
#include "app/startup/first_frame.hpp"
#include "app/startup/environment.hpp"
#include "app/startup/gpu_line.hpp"
#include "app/startup/overrides.hpp"
#include "app/startup/qt_gpu.hpp"
#include "app/startup/quit_signals.hpp"
#include "app/startup/toolkit_start.hpp"
#include "app/update/apply_pending.hpp"
#include "app/window/create_main_window.hpp"
#include "base/log.hpp"
#include "engine/context.hpp"
#include "app/logging/logging.hpp"
#include "app/logging/qt_message_handler.hpp"
#include "io/raw/raw_engines.hpp"


#include <fmt/format.h>

#include <QGuiApplication>
#include <QQmlEngine>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::startup {
namespace {

constexpr const char* kFailedTitle = "Failed to start VANTReL";

void print_error(const std::string& text) { std::fputs(fmt::format("Error: {}\n", text).c_str(), stderr); }

std::string raw_engine_name(settings::RawEngine engine) {
    return engine == settings::RawEngine::Brisco ? "VANTReL" : "Apple";
}

}  // namespace

int run(int argc, char** argv, char** envp) {
    const Environment env(envp);
    const bool display_check = display_check_mode(env);

    // Crash reports come first; the session closes the client on every way out. Then the updater's
    // start-up hooks: a process started as the install helper does its work there and never goes on.
    const reports::Session reports_session = reports::start();
    platform::desktop::platform().updater().run_startup_hooks();

    // The command line, then the log.
    const std::vector<std::string> arguments(argv, argv + argc);
    auto parsed = args::parse(arguments);
    if (auto* exit = std::get_if<args::Exit>(&parsed)) return args::finish(*exit);
    const args::Args& options = std::get<args::Args>(parsed);
    logging::init();
    // A logout's SIGTERM, Ctrl-C or a closed terminal quit like closing the window does.
    QuitSignals quit_signals;
    qInstallMessageHandler(logging::qt_message_handler);
    reports::log_status();
    // A crash test ends start-up here.
    if (options.crash_test) return args::run_crash_test(*options.crash_test, reports::flush_at_exit);
    const std::optional<std::filesystem::path> path = options.path;
    if (path) base::log::info("vantrel::args", "Opening {} (from the command line)", path->string());
    // A running instance takes the path and this start ends; otherwise this one becomes the
    // primary and listens for later starts. Of starts at the same moment one alone becomes it (the
    // others wait for its listener). A display check never becomes primary (it has no listener),
    // so it appends to the log without moving a running instance's open file aside.
    std::unique_ptr<single_instance::Listener> listener;
    if (display_check) {
        logging::append_as_secondary();
    } else if (auto election = single_instance::take_part(path); election.handed_over) {
        logging::append_as_secondary();
        reports::flush_at_exit();
        return 0;
    } else {
        logging::become_primary();
        listener = single_instance::listen(std::move(election.lock));
    }

    // The GPU.
    base::log::info("vantrel::gpu", "Looking for a GPU");
    auto gpu = irisel::request_gpu();
    if (!gpu) {
        base::log::error("vantrel::gpu",
                         "No GPU available for acceleration ({}). Software rendering is not yet supported.",
                         gpu.error().message());
        platform::desktop::platform().show_error(kFailedTitle,
                                      "No GPU available for acceleration. Software rendering is not yet supported.");
        reports::flush_at_exit();
        return 1;
    }
    const auto adapter = gpu->adapter.info();
    base::log::info("vantrel::logging", "GPU: {} ({})", adapter.name, gpu_details(adapter));
    reports::record_gpu({adapter.name, adapter.backend, adapter.driver, adapter.driver_info, adapter.vendor, adapter.device});

    // The RAW engines.
    std::vector<settings::RawEngine> engines;
    for (const auto* engine : vantrel_io::raw::raw_engines::ensure_initialised()) engines.push_back(engine->kind());
    if (engines.empty()) {
        base::log::error("vantrel::raw_engines",
                         "No RAW engine available (the brisco library {} is missing or doesn't match this version)",
                         vantrel_io::raw::raw_engines::library_description());
        platform::desktop::platform().show_error(kFailedTitle, "RAW decoder unavailable or out-of-date. Please reinstall VANTReL.");
        reports::flush_at_exit();
        return 1;
    }
    std::vector<std::string> names;
    for (auto engine : engines) names.push_back(raw_engine_name(engine));
    base::log::info("vantrel::raw_engines", "RAW engines: {}", fmt::join(names, ", "));

    // Without a display the toolkit would abort the process. The display is held until the
    // toolkit's own connection is up.
    auto display = probe_display(env);
    if (!display) {
        print_error(display.error());
        return 1;
    }
    // The toolkit must not take a user's path for one of its own options: it sees no argument.
    const bool vulkan = platform_has_vulkan();
    select_qt_backend(vulkan);
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    ToolkitStartGuard toolkit_start([&env] {
        print_error(unreachable_display_text(env));
        reports::flush_at_exit();
    });
    profiling::WatchedApplication app(qt_argc, qt_argv);
    toolkit_start.end();
    display->release();
    // A profiling run logs every UI-thread stall over 50 ms.
    const auto stall_watch = profiling::stall_watch_from_environment();

    // The toolkit draws with the engine's device; windows get an alpha channel where it shows.
    std::unique_ptr<SharedGpu> shared;
    if (vulkan) {
        auto made = SharedGpu::create(*gpu);
        if (!made) {
            print_error(made.error());
            return 1;
        }
        shared = std::move(*made);
    }
    ui::MainWindowRoot::set_attributes_hook([&shared](QQuickWindow& window) {
        if (shared) shared->apply(window);
        else request_alpha(window);
    });

    // The main device, shared by the engine, the UI and the editor.
    auto context = std::make_shared<irisel::GpuContext>(gpu->adapter, gpu->device, gpu->queue);

    // Settings, with the environment's overrides.
    std::optional<std::string> settings_problem;
    settings::Settings settings = settings::Settings::load(&settings_problem);
    apply_overrides(settings, env, engines);

    // The main window.
    QQmlEngine engine;
    auto window = window::create_main_window(engine, settings.display_space == settings::OutputSpace::DisplayP3);
    if (!window) {
        print_error(window.error());
        return 1;
    }
    std::unique_ptr<ui::MainWindowRoot> window_owner(*window);
    if (stall_watch) stall_watch->watch_frames(**window);

    // The editor.
    auto launch = editor::LaunchOptions::make(path, display_check);
    launch.settings_problem = std::move(settings_problem);
    editor::setup(**window, context, std::move(settings), std::move(launch), display_check);
    // On every way out, the editor goes before the window and the toolkit: its timers and
    // handles are theirs.
    struct ReleaseEditor {
        ~ReleaseEditor() { editor::set_current_editor(nullptr); }
    } release_editor;
    auto editor_cell = editor::current_editor();
    // A signal that came during start-up quits as soon as the event loop runs. Left at once: the
    // window's question before closing is for the window's close only. The catalog's long start
    // steps stop at once too: while the window is still being made, the loop may take a while to end.
    std::shared_ptr<std::atomic<bool>> quit_asked;
    if (const auto editor = editor_cell->borrow(); editor->store) quit_asked = editor->store->quit_asked();
    quit_signals.listen([quit_asked] {
        if (quit_asked) quit_asked->store(true);
        QCoreApplication::exit(0);
    });

    // Handed-over paths wait for the event loop; the editor brings the window forward and opens them.
    if (listener)
        listener->set_receiver([](const single_instance::HandedPath& path) {
            editor::ui_timers().once(editor::Millis{0}, [path] { editor::navigation::open_handed_path(path); });
        });

    // Show the window, run until it is hidden or closed, hide it.
    // The loop is left without the toolkit's closing of every window, which would ask the
    // window's question once more.
    QObject::connect(*window, &QWindow::visibleChanged, &app, [](bool visible) {
        if (!visible) QCoreApplication::exit(0);
    });
    // The window's colour at once, and the UI thread free while its content is first drawn.
    show_background_first(**window);
    (*window)->show();
    // The toolkit's plug-ins and the RAW plug-in are loaded by now: a crash record names them.
    reports::gather_module_facts();
    editor::shared::set_event_loop_alive(true);
    const int loop_status = app.exec();
    editor::shared::set_event_loop_alive(false);
    // A later start is no longer taken in: its path would be lost with this run. Refused, it
    // becomes the running instance itself; its catalog waits until this one has let go of it.
    std::optional<single_instance::Marker> own_marker;
    if (listener) {
        own_marker = single_instance::Marker{listener->port(), listener->token()};
        listener.reset();
    }
    (*window)->hide();
    if (loop_status != 0) {
        if (own_marker) single_instance::remove_own_marker(*own_marker);
        print_error(fmt::format("the event loop ended with status {}", loop_status));
        return 1;
    }

    // Shutdown: the open photo's edit first.
    auto editor = editor_cell->borrow_mut();
    // A drawing of the photo's stored paint has nothing more to show.
    editor::masks::stop_replay(*editor);
    // Nor has a thumbnail: their threads stop taking work, and a photo in hand isn't drawn,
    // while the catalog's flush runs. They are joined when the editor goes.
    library::wiring::stop_thumbnails(*editor);
    editor::save_open_edit(*editor);
    // Before any step that touches a disk (which may hang until a logout's SIGKILL): what the
    // catalog hasn't taken yet is copied into a rescue file.
    vantrel_store::thread::QuitWait catalog_wait(editor->store);
    // A batch export stops after its photo in hand; what it didn't export is said at the next start.
    editor::batch_export::stop_at_quit(*editor);
    // Where this run ends, for the next start to reopen.
    editor->settings.last_session = editor::session_at_exit(*editor, (*window)->editor_showing());
    // Settings (nothing is written in display-check mode).
    editor->settings.save();
    // The catalog's flush, at most 10 s: what still can't be written goes to a rescue file.
    (void)catalog_wait.flush();
    // Only now is this run done with its files: the instance file goes last.
    if (own_marker) single_instance::remove_own_marker(*own_marker);
    // Unless display-check mode is on: a downloaded update is installed by the helper once this
    // process has ended.
    if (!display_check) update::apply_pending(platform::desktop::platform().updater());
    // The editor, the window and the GPU go; the crash-report client closes last.
    editor.release();
    editor::set_current_editor(nullptr);
    editor_cell.reset();
    window_owner.reset();
    ui::MainWindowRoot::set_attributes_hook({});
    reports::flush_at_exit();
    return 0;
}

}  // namespace vantrel::startup
