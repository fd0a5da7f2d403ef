#include "app/startup/run.hpp"

#include "app/args/args.hpp"
#include "app/args/crash_test.hpp"
#include "app/editor/setup.hpp"
#include "store/thread/run.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/platform/desktop/show_error.hpp"
#include "app/settings/settings.hpp"
#include "app/startup/display_probe.hpp"
#include "app/startup/environment.hpp"
#include "app/startup/gpu_line.hpp"
#include "app/startup/overrides.hpp"
#include "app/startup/qt_gpu.hpp"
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
#include <string>
#include <vector>

namespace vantrel::startup {
namespace {

constexpr const char* kFailedTitle = "Failed to start VANTReL";

void print_error(const std::string& text) { std::fputs(fmt::format("Error: {}\n", text).c_str(), stderr); }

// The crash-report client arrives with its own set-up; until then there is nothing to close.
void flush_reports_at_exit() {}

// "Crash reports: {}": on or off with an endpoint, else not in this build.
void log_crash_report_status(const Environment& env) {
    auto dsn = env.get("VANTREL_SENTRY_DSN");
    if (dsn && dsn->find_first_not_of(" \t\r\n") == std::string::npos) dsn.reset();
    if (!dsn) {
        base::log::info("vantrel::reports", "Crash reports: not in this build");
        return;
    }
    const auto consent = env.get("VANTREL_CRASH_REPORTS").value_or("");
    const bool on = consent == "1" || consent == "on" || consent == "yes" || consent == "true";
    base::log::info("vantrel::reports", "Crash reports: {}", on ? "on" : "off");
}

std::string raw_engine_name(settings::RawEngine engine) {
    return engine == settings::RawEngine::Brisco ? "VANTReL" : "Apple";
}

}  // namespace

int run(int argc, char** argv, char** envp) {
    const Environment env(envp);
    const bool display_check = display_check_mode(env);

    // 1, 2: the crash-report client and the update framework's hooks join here.

    // 3, 4: command line, then logging.
    const std::vector<std::string> arguments(argv, argv + argc);
    auto parsed = args::parse(arguments);
    if (auto* exit = std::get_if<args::Exit>(&parsed)) return args::finish(*exit);
    const args::Args& options = std::get<args::Args>(parsed);
    logging::init();
    qInstallMessageHandler(logging::qt_message_handler);
    log_crash_report_status(env);
    // 6: the crash test ends start-up.
    if (options.crash_test) return args::run_crash_test(*options.crash_test, flush_reports_at_exit);
    const std::optional<std::filesystem::path> path = options.path;
    if (path) base::log::info("vantrel::args", "Opening {} (from the command line)", path->string());
    // 8: the single-instance handover joins here; until then this process is the primary one.
    logging::become_primary();

    // 9: GPU.
    base::log::info("vantrel::gpu", "Looking for a GPU");
    auto gpu = irisel::request_gpu();
    if (!gpu) {
        base::log::error("vantrel::gpu",
                         "No GPU available for acceleration ({}). Software rendering is not yet supported.",
                         gpu.error().message());
        platform::desktop::show_error(kFailedTitle,
                                      "No GPU available for acceleration. Software rendering is not yet supported.");
        flush_reports_at_exit();
        return 1;
    }
    // 10, 11.
    const auto adapter = gpu->adapter.info();
    base::log::info("vantrel::logging", "GPU: {} ({})", adapter.name, gpu_details(adapter));

    // 12: RAW engines.
    std::vector<settings::RawEngine> engines;
    for (const auto* engine : vantrel_io::raw::raw_engines::ensure_initialised()) engines.push_back(engine->kind());
    if (engines.empty()) {
        base::log::error("vantrel::raw_engines",
                         "No RAW engine available (the brisco library {} is missing or doesn't match this version)",
                         vantrel_io::raw::raw_engines::library_description());
        platform::desktop::show_error(kFailedTitle, "RAW decoder unavailable or out-of-date. Please reinstall VANTReL.");
        flush_reports_at_exit();
        return 1;
    }
    std::vector<std::string> names;
    for (auto engine : engines) names.push_back(raw_engine_name(engine));
    base::log::info("vantrel::raw_engines", "RAW engines: {}", fmt::join(names, ", "));

    // Without a display the toolkit would abort the process.
    if (auto display = probe_display(env); !display) {
        print_error(display.error());
        return 1;
    }
    // The toolkit must not take a user's path for one of its own options: it sees no argument.
    const bool vulkan = platform_has_vulkan();
    select_qt_backend(vulkan);
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QGuiApplication app(qt_argc, qt_argv);

    // 13: the toolkit draws with the engine's device; every window gets an alpha channel.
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

    // 14.
    auto context = std::make_shared<irisel::GpuContext>(gpu->adapter, gpu->device, gpu->queue);

    // 15, 16: settings and overrides.
    settings::Settings settings = settings::Settings::load();
    apply_overrides(settings, env, engines);

    // 17: the main window.
    QQmlEngine engine;
    auto window = window::create_main_window(engine, settings.display_space == settings::OutputSpace::DisplayP3);
    if (!window) {
        print_error(window.error());
        return 1;
    }
    std::unique_ptr<ui::MainWindowRoot> window_owner(*window);

    // 18: the editor.
    editor::setup(**window, context, std::move(settings),
                  editor::LaunchOptions::make(path, display_check), display_check);
    // On every way out, the editor goes before the window and the toolkit: its timers and
    // handles are theirs.
    struct ReleaseEditor {
        ~ReleaseEditor() { editor::set_current_editor(nullptr); }
    } release_editor;
    auto editor_cell = editor::current_editor();

    // 19: show, run until the window is hidden or closed, hide.
    QObject::connect(*window, &QWindow::visibleChanged, &app, [](bool visible) {
        if (!visible) QCoreApplication::quit();
    });
    (*window)->show();
    editor::shared::set_event_loop_alive(true);
    const int loop_status = app.exec();
    editor::shared::set_event_loop_alive(false);
    (*window)->hide();
    if (loop_status != 0) {
        print_error(fmt::format("the event loop ended with status {}", loop_status));
        return 1;
    }

    // Shutdown. 1: the open photo's edit.
    auto editor = editor_cell->borrow_mut();
    editor::save_open_edit(*editor);
    // 2: the last session stays as it was loaded until the editor can tell where it is.
    // 3: settings (nothing is written in display-check mode).
    editor->settings.save();
    // 4: the catalog.
    vantrel_store::thread::flush_at_quit(editor->store);
    // 5: unless display-check mode is on, the single-instance marker and a downloaded update join here.
    // 6: window, engine state and GPU go; the crash-report client would close last.
    editor.release();
    editor::set_current_editor(nullptr);
    editor_cell.reset();
    window_owner.reset();
    flush_reports_at_exit();
    return 0;
}

}  // namespace vantrel::startup
