#pragma once
// The film-simulation state of the open photo's camera: its vendor, whether its LUTs are
// missing, a LUT download's progress, and the settings page's LUT texts.
#include "app/editor/editor.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::editor {

// What the banner and the settings page show. `download_state`: 0 idle, 1 downloading, 2 failed.
struct FilmStateTexts {
    std::string vendor_name;
    bool downloading = false;
    std::optional<float> download_progress;  // written only while downloading
    bool luts_missing = false;
    bool download_failed = false;
    bool operator==(const FilmStateTexts&) const = default;
};

// `has_luts`: the loaded LUT set has any entry. The vendor's display name comes from the vendor
// table; a download with no recognised maker is the only vendor's ("Fujifilm").
FilmStateTexts film_state_texts(const std::optional<std::string>& camera_make, bool has_luts,
                                std::uint32_t download_state, float progress);

// Fills `FilmState` and the settings page's `lut_vendor_name` and `luts_downloading` from the
// open photo's camera and `film_download_state`. `progress` is the download's latest report;
// without one a running download keeps the progress already shown.
void push_film_state(Editor& editor, ui::MainWindowRoot& window, std::optional<float> progress = std::nullopt);

}  // namespace vantrel::editor
