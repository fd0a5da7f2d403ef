#include "app/editor/setup.hpp"

#include "app/editor/presets/folder_watch.hpp"
#include "app/editor/render_worker/render_worker.hpp"

#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/cloud/cloud_backups.hpp"
#include "app/editor/updates/updates.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/update/updater.hpp"
#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/export_dialog/export_size.hpp"
#include "app/editor/file_watch/file_watch.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/heal/spot_actions.hpp"
#include "app/editor/display_check/display_check.hpp"
#include "app/editor/luts/lut_dir.hpp"
#include "app/editor/presets/preset_actions.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/editor/settings/cloud_kinds.hpp"
#include "app/editor/settings/settings_page.hpp"
#include "app/editor/navigation/first_open.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/window_events/window_events.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "core/photo/photo_library.hpp"
#include "app/editor/threads.hpp"
#include "app/loader/image_loader.hpp"
#include "base/log.hpp"
#include <fmt/format.h>
#include "core/look/preset_file.hpp"
#include "core/look/stage_parameters.hpp"
#include "app/editor/settings_into_ui.hpp"
#include "app/editor/setup_rules.hpp"
#include "app/library/wiring/library_wiring.hpp"
#include "app/profiling/profiling_session.hpp"
#include "app/reports/dsn.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/settings/device_id.hpp"
#include "app/ui/globals/benchmark_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/os/config_dir.hpp"
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/quit/quit_question.hpp"
#include "store/thread/run.hpp"

#include <system_error>

namespace vantrel::editor {

LaunchOptions LaunchOptions::make(std::optional<std::filesystem::path> path, bool display_check) {
    return {std::move(path), !display_check, !display_check, !display_check};
}

void setup(ui::MainWindowRoot& window, std::shared_ptr<irisel::GpuContext> gpu, settings::Settings settings,
           LaunchOptions launch, bool display_check) {
    if (display_check) settings::disable_saving();
    const auto config_dir = vantrel_core::os::config_dir();

    // Catalog: only in a normal start; it reports to the user through the window.
    std::optional<vantrel_store::EditStore> store;
    if (launch.open_catalog)
        store = vantrel_store::thread::start(config_dir, settings.keep_edits_in_folders,
                                             edits::store_ui(QPointer<ui::MainWindowRoot>(&window)));

    // The image loader; its edit lookup asks the catalog for the photo's own RAW engine.
    auto loader = loader::ImageLoader::start(loader::Services::program());
    if (!loader) broken_invariant(fmt::format("{}: {}", threads::kImageLoaderFailure, loader.error().full()));
    std::shared_ptr<loader::ImageLoader> image_loader = std::move(*loader);
    if (store) image_loader->set_edit_lookup(std::make_shared<const vantrel_store::EditStore>(store->clone()));

    // The editor, its cell and the slot that keeps it for the rest of the process.
    auto cell = std::make_shared<EditorCell>();
    {
        auto editor = cell->borrow_mut();
        editor->window = &window;
        editor->gpu = std::move(gpu);
        editor->render_worker = std::make_shared<render_worker::RenderWorker>();
        if (const auto mode = profiling::profiling_mode_from_environment(); mode != profiling::ProfilingMode::off && editor->gpu)
            editor->profiling = std::make_shared<profiling::Session>(
                mode, *editor->gpu, ui::globals::UiGlobals::of(window).get<ui::globals::ProfilingState>(),
                ui::globals::UiGlobals::of(window).get<ui::globals::BenchmarkState>());
        // The film looks on disk: the folder the settings name, else the downloaded pack's.
        auto film_luts = std::make_shared<vantrel_core::look::film::FilmLuts>();
        vantrel_core::look::film::reload(*film_luts, settings.fuji_lut_dir ? settings.fuji_lut_dir : luts::lut_dir("fujifilm"));
        editor->looks = std::make_shared<vantrel_core::look::LookContext>(vantrel_core::look::LookContext{
            std::move(film_luts), vantrel_core::look::presets::builtin_presets(), settings.default_look});
        editor->cloud_kinds = cloud::visible_kinds(settings.cloud_hidden);
        editor->settings = std::move(settings);
        presets::reload(*editor);
        editor->store = std::move(store);
        editor->loader = std::move(image_loader);
        // Updates are offered only by a copy that can update itself (never the packaged one).
        if (auto& updater = platform::desktop::platform().updater(); launch.self_update && updater.can_update_itself())
            editor->updater = &updater;
    }
    set_current_editor(cell);
    {
        // The preset list shows before any photo is open.
        auto editor = cell->borrow_mut();
        push_presets(*editor, window);
    }

    // Settings into the UI.
    auto& globals = ui::globals::UiGlobals::of(window);
    {
        auto editor = cell->borrow();
        push_export_options(editor->settings.export_options, globals);
        push_export_size(globals.get<ui::globals::SettingsState>(), editor->settings.export_options.size, std::nullopt, 1.5f);
        globals.get<ui::globals::LibraryState>().set_cards_as_collections(editor->settings.cards_as_collections);
        globals.get<ui::globals::EditorState>().set_show_histogram(editor->settings.show_histogram);
        ui::globals::PlatformState::set_flag(window, editor->settings.display_space == settings::OutputSpace::DisplayP3);
        push_settings_rows(*editor, window);
        push_cloud_settings(globals.get<ui::globals::SettingsState>());
        // The desktop's file dialogs are always there to offer.
        globals.get<ui::globals::SettingsState>().set_can_choose_files(true);
        globals.get<ui::globals::SettingsState>().set_presets_folder_available(true);
        globals.get<ui::globals::SettingsState>().set_catalog_backup_text(
            QString::fromStdString(platform::desktop::platform().backup_button_label()));
        push_about_facts(globals.get<ui::globals::SettingsState>(),
                         editor->gpu ? editor->gpu->adapter.info() : irisel::gpu::AdapterInfo{});
        // A run with the profiling tools switched on shows it under the logo and on the About page.
        globals.get<ui::globals::SettingsState>().set_profiling_build(editor->profiling != nullptr);
    }

    // Device id.
    {
        auto editor = cell->borrow_mut();
        if (editor->settings.device_id.empty()) editor->settings.device_id = settings::new_device_id();
        editor->settings.save();
    }

    // Crash reports: asked once, in a normal start, when reports have somewhere to go.
    if (launch.self_update && reports::dsn() && !cell->borrow()->settings.crash_reports_asked)
        globals.get<ui::globals::DialogsState>().set_crash_reports_question(true);

    // Fixed lists.
    QVariantList aspects;
    for (auto aspect : setup_rules::kCropAspects) aspects.push_back(QString::fromUtf8(aspect.data(), aspect.size()));
    globals.get<ui::globals::CropState>().aspect_choices()->set_rows(aspects);
    globals.get<ui::globals::HealState>().set_max_spots(static_cast<int>(heal::kMaxSpots));

    // The library and its thumbnail pipeline.
    library::wiring::start(*cell->borrow_mut(), window, globals);

    // Callbacks, then the timers and the first frame.
    callbacks::install_all({globals, window, cell}, cell->borrow()->updater != nullptr);
    quit::install(window, cell);
    if (launch.open_catalog) batch_export::tell_stopped_export(window);
    if (launch.settings_problem)
        show_notice_in_turn(globals.get<ui::globals::DialogsState>(), QStringLiteral("Settings can't be read"),
                            QString::fromStdString(*launch.settings_problem));
    {
        auto editor = cell->borrow_mut();
        auto& settings_state = globals.get<ui::globals::SettingsState>();
        updates::show_start_status(*editor, settings_state);
        // The catalog page counts its photos when the settings open: counted here, every edit
        // in the catalog would be read before the first thumbnails.
        cloud_backups::schedule_backups(*editor);
    }
    window_events::install(window);
    presets::watch_folder(cell, window);
    cell->borrow_mut()->file_watch_timer = ui_timers().start(Millis{2000}, true, [weak = std::weak_ptr<EditorCell>(cell)] {
        if (auto cell = weak.lock()) file_watch::check(cell);
    });
    frame::request_frame(cell);

    // What to open first: the command line's path, else the last session.
    {
        const auto first = navigation::first_open(launch.path, launch.restore_last_session && !display_check,
                                                  cell->borrow()->settings.last_session,
                                                  &vantrel_core::os::photo_library::contains);
        if (first.kind == navigation::FirstOpen::Kind::Photo) navigation::go_to_photo(cell, first.path);
        if (first.kind == navigation::FirstOpen::Kind::Folder)
            ui_timers().once(Millis{0}, [weak = std::weak_ptr<EditorCell>(cell), first] {
                // The read hands its result back through the event loop, which runs by now.
                if (auto cell = weak.lock()) navigation::open_folder(cell, first.path, first.select);
            });
    }

    // Display check: its timed steps from now on; saving was switched off above.
    if (display_check) {
        const char* folder = std::getenv("VANTREL_DISPLAY_CHECK");
        display_check::start(cell, folder ? folder : "");
    }
}

}  // namespace vantrel::editor
