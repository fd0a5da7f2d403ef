#include "app/library/wiring/library_wiring.hpp"

#include "app/editor/importing/importing.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/library/cards/card_info.hpp"
#include "app/library/locations/places_list.hpp"
#include "app/library/locations/places_tick.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/pipeline.hpp"
#pragma pop_macro("slots")
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/os/config_dir.hpp"
#include "core/photo/photo_library.hpp"
#include "io/file_types.hpp"

namespace vantrel::library::wiring {
namespace {

using editor::Editor;
using editor::callbacks::Wiring;
using ui::globals::LibraryState;

constexpr editor::Millis watch_interval{2000};
constexpr editor::Millis places_interval{1000};

// Runs a library job on the UI thread against the editor's library. A listing, watch tick or
// thumbnail that ends while the program quits is for a window that has gone.
void to_library(LibraryJob job) {
    editor::shared::hand_to_running_ui(editor::shared::Job([job = std::move(job)](Editor& editor, ui::MainWindowRoot&) {
        if (editor.library) job(*editor.library);
    }));
}

// The thumbnail pipeline runs from set-up on: its threads and its disk cache serve every folder.
void start_thumbnails(Editor& editor) {
    if (editor.thumbnail_pipeline || !editor.library || editor.library->thumbnails()) return;
    thumbnails::PipelineOptions options;
    // The frame compares its config with this one: the same LUT generation, or every thumbnail
    // would be made again on the first frame.
    options.render_config =
        thumbnails::render_config_from(editor.settings, editor.looks ? editor.looks->luts->generation() : 0);
    options.deliver = [](thumbnails::ThumbnailMessage message) {
        to_library([message = std::move(message)](Library& library) mutable { library.thumbnail_arrived(std::move(message)); });
    };
    options.config_dir = vantrel_core::os::config_dir();
    options.cache_mb = editor.settings.thumbnail_cache_mb;
    // The editor's own film looks: a reload seen by the editor, the export and the thumbnails alike.
    if (editor.looks) options.film_luts = editor.looks->luts;
    editor.thumbnail_pipeline = thumbnails::ThumbnailPipeline::start(std::move(options));
    // Thumbnails show each photo's saved edit; the library's marks come from the same edits.
    if (editor.store) {
        const auto& made = editor.thumbnail_pipeline->thumbnails();
        // The lookup lives in the thumbnails and runs only through them: their flag outlives it.
        // A stop gives up a large fill's inflating, which would hold up the quit for seconds.
        made->set_edit_lookup([store = editor.store->clone(), stop = &made->stopping](const std::filesystem::path& path) {
            // Kept packed: a thumbnail fits a fill to its small layer as the fill decodes.
            return vantrel_store::load_edit(store, path, stop, true);
        });
        made->invalidate_all();
    }
    editor.library->set_thumbnails(editor.thumbnail_pipeline->thumbnails());
}

template <class... A, class Body>
void install_library(ui::globals::Callback<A...>& callback, const Wiring& w, Body body) {
    editor::shared::install(callback, w.cell, [body = std::move(body)](Editor& editor, ui::MainWindowRoot&, A... args) {
        if (editor.library) body(editor, *editor.library, args...);
    });
}

}  // namespace

void stop_thumbnails(Editor& editor) {
    if (editor.thumbnail_pipeline) editor.thumbnail_pipeline->thumbnails()->stop();
}

void start(Editor& editor, ui::MainWindowRoot& window, ui::globals::UiGlobals& globals) {
    if (editor.library) return;
    LibraryServices services;
    services.start_job = [](std::function<void()> body) { editor::threads::start_job(std::move(body)); };
    services.start_named_job = [](std::string name, std::function<void()> body) {
        return editor::threads::try_start(std::move(name), std::move(body)).has_value();
    };
    services.sink = to_library;
    if (editor.store)
        services.stored_marks_of = [store = editor.store->clone()](std::vector<std::string> paths) {
            std::vector<std::optional<std::pair<std::uint8_t, std::uint8_t>>> out;
            for (const auto& marks : vantrel_store::load_marks(store, std::move(paths))) {
                if (!marks) out.emplace_back();
                else
                    out.emplace_back(std::pair{marks->rating.value_or(std::uint8_t{0}),
                                               static_cast<std::uint8_t>(marks->flag.value_or(vantrel_core::edit::PhotoFlag::None))});
            }
            return out;
        };
    services.is_image_file = [](const std::filesystem::path& path) { return vantrel_io::is_image_file(path); };
    services.in_photo_library = [](const std::filesystem::path& path) {
        return vantrel_core::os::photo_library::contains(path);
    };
    services.photo_library = []() -> std::optional<PhotoLibraryRoot> {
        auto registered = vantrel_core::os::photo_library::registered();
        if (!registered) return std::nullopt;
        return PhotoLibraryRoot{std::move(registered->root), registered->photo_count};
    };
    services.show_status = [window = QPointer<ui::MainWindowRoot>(&window)](const std::string& text) {
        if (window) editor::show_status(*window, QString::fromStdString(text));
    };
    // A large thumbnail that arrives while its photo still loads stands in for it. Called from a
    // delivery, which runs against this editor's library on the UI thread.
    services.show_preview = [&editor, window = QPointer<ui::MainWindowRoot>(&window)](const QImage& image) {
        if (window) editor::push_viewport_geometry(editor, *window, image);
    };
    // Read when the dialog opens: an import in between saves new switches, a picked folder a new
    // destination. The library lives inside the editor, so the editor outlives these.
    services.import_switches = [options = &editor.settings.import_options] {
        return std::pair{options->by_date, options->videos};
    };
    services.push_import_destination = [&editor, window = QPointer<ui::MainWindowRoot>(&window)] {
        if (window) editor::importing::push_import_destination(editor, *window);
    };
    services.places = locations::desktop_places;
    services.refresh_locations = [](Library& library) { locations::refresh_locations(library); };
    services.read_card_info = [](Library& library, const std::filesystem::path& card) {
        library.services().start_job([card, sink = library.services().sink] { cards::read_card_info(card, sink); });
    };
    LibraryUi ui{&globals.get<LibraryState>(), &globals.get<ui::globals::DialogsState>(), &window};
    editor.library = std::make_shared<Library>(nullptr, ui, std::move(services));
    editor.library->places.cards_as_collections = editor.settings.cards_as_collections;
    editor.library->push_view_choices();
    start_thumbnails(editor);
    editor.library_watch = editor::ui_timers().start(watch_interval, true, [] {
        auto cell = editor::current_editor();
        if (!cell) return;
        auto editor = cell->try_borrow_mut();
        if (editor && (*editor)->library) (*editor)->library->start_watch();
    });
    // The places are known before anything opens: a folder opened first is placed under them, not
    // under a root of its own. The rows wait for the event loop like every later refresh.
    locations::refresh_list(editor.library->places, editor.library->services().places);
    const auto with_library = [](auto body) {
        auto cell = editor::current_editor();
        if (!cell) return;
        // A tick that finds the editor busy is lost, and isn't counted.
        auto editor = cell->try_borrow_mut();
        if (editor && (*editor)->library) body(*(*editor)->library);
    };
    editor::ui_timers().once(editor::Millis{0}, [with_library] {
        with_library([](Library& library) {
            locations::refresh_list(library.places, library.services().places);
            locations::refresh_locations(library);
            locations::detect_cloud_apps(library);
        });
    });
    editor.places_refresh = editor::ui_timers().start(places_interval, true, [with_library, ticks = std::make_shared<std::uint64_t>(0)] {
        with_library([&](Library& library) { locations::places_tick(library, *ticks); });
    });
}


void open_folder(Editor& editor, const std::filesystem::path& folder, std::optional<std::filesystem::path> keep,
                 ReadCompletion completion) {
    if (!editor.library) return;
    std::error_code ignored;
    auto resolved = std::filesystem::absolute(folder, ignored);
    // A new read ends what an eject left on screen.
    if (auto* state = editor.library->ui().state.data()) {
        state->set_eject_state(0);
        state->set_folder_present(true);
        state->set_card_removed(false);
    }
    editor.library->reload_folder(resolved.empty() ? folder : resolved, std::move(keep), std::move(completion));
}

void install_view_options_changed(const Wiring& w) {
    install_library(w.globals.get<LibraryState>().view_options_changed_callback, w,
                    [](Editor&, Library& library) { library.on_view_options_changed(); });
}

void install_photo_clicked(const Wiring& w) {
    install_library(w.globals.get<LibraryState>().photo_clicked_callback, w,
                    [](Editor&, Library& library, int row, quint8 toggle, quint8 extend) {
                        library.click(row, toggle != 0, extend != 0);
                    });
}

void install_select_all(const Wiring& w) {
    install_library(w.globals.get<LibraryState>().select_all_callback, w, [](Editor&, Library& library) { library.select_all(); });
}

void install_visible_range(const Wiring& w) {
    install_library(w.globals.get<LibraryState>().set_visible_range_callback, w,
                    [](Editor&, Library& library, int first, int last) { library.set_visible_range(first, last); });
}

void install_strip_range(const Wiring& w) {
    install_library(w.globals.get<LibraryState>().set_strip_range_callback, w,
                    [](Editor&, Library& library, int first, int last) { library.set_strip_range(first, last); });
}

}  // namespace vantrel::library::wiring
