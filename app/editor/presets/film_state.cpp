/*
 * Works out what the UI says about film LUTs and their download, then writes it to the film and
 * settings globals. film_state_texts decides from plain values, and push_film_state gathers those
 * from the editor and applies the result.
 */
#include "app/editor/presets/film_state.hpp"

#include "app/editor/luts/lut_dir.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/luts/film_lut_files.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"
#include "vendors/for_make.hpp"

#include <fmt/format.h>

namespace vantrel::editor {
namespace {

// The one film-simulation vendor, named when no camera says which.
constexpr std::string_view kDefaultVendor = "Fujifilm";

std::string vendor_display_name(std::string_view key) {
    for (const auto& vendor : luts::kFilmVendors)
        if (vendor.folder == key) return std::string(vendor.display_name);
    // A key that isn't in the table is shown as it is.
    return std::string(key);
}

}  // namespace

// Download state 1 means downloading and 2 failed. A known vendor without LUTs in state 2 gives
// both luts_missing and download_failed; in state 1 it gives neither. With no known vendor and no
// download, the name stays empty.
FilmStateTexts film_state_texts(const std::optional<std::string>& camera_make, bool has_luts,
                                std::uint32_t download_state, float progress) {
    FilmStateTexts out;
    const auto vendor = camera_make ? vantrel_vendors::for_make(*camera_make) : std::nullopt;
    out.downloading = download_state == 1;
    if (vendor)
        out.vendor_name = vendor_display_name(*vendor);
    else if (out.downloading)
        out.vendor_name = kDefaultVendor;
    if (out.downloading) out.download_progress = progress;
    out.luts_missing = !out.downloading && vendor && !has_luts;
    out.download_failed = download_state == 2;
    return out;
}

// A call without progress reads back the value already shown, so refreshing for another reason
// doesn't reset a running download's progress.
void push_film_state(Editor& editor, ui::MainWindowRoot& window, std::optional<float> progress) {
    auto& globals = ui::globals::UiGlobals::of(window);
    auto& film = globals.get<ui::globals::FilmState>();
    // Looks or LUTs that aren't loaded count as having none.
    const bool has_luts = editor.looks && editor.looks->luts && editor.looks->luts->has_entries();
    const auto texts = film_state_texts(camera_facts(editor).make, has_luts, editor.film_download_state,
                                        progress.value_or(film.download_progress()));
    film.set_vendor_name(QString::fromStdString(texts.vendor_name));
    film.set_downloading(texts.downloading);
    // Empty unless downloading, which leaves the last progress value in place.
    if (texts.download_progress) film.set_download_progress(*texts.download_progress);
    film.set_luts_missing(texts.luts_missing);
    film.set_download_failed(texts.download_failed);

    const auto names = luts::film_lut_files([](std::string_view folder) { return luts::lut_dir(folder); });
    auto& settings = globals.get<ui::globals::SettingsState>();
    // The names become one text separated by commas, and no names give an empty one.
    settings.set_lut_vendor_name(QString::fromStdString(fmt::format("{}", fmt::join(names, ", "))));
    settings.set_luts_downloading(texts.downloading);
}

}  // namespace vantrel::editor
