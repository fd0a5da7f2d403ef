/*
 * Builds a complete export record from the dialog's members and saves it with the settings. The
 * size is first read from the fields, then replaced by the remembered one if the fields are
 * unchanged. The watermark comes from read_options, with the graphic's path carried over from the
 * record being replaced.
 */
#include "app/editor/export_dialog/store_options.hpp"

#include "app/editor/export_dialog/read_options.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::editor::export_dialog {

namespace {

using namespace vantrel_core::options;

constexpr int kLargestSide = 65000;

// The long-edge member serves as the width in both resize modes. With proportions kept, the larger
// side becomes the long edge, so 2000 by 3000 gives 3000; otherwise both sides are taken as they
// are, each within 1..65000.
ExportSize size_of(const ui::globals::SettingsState& s) {
    if (!s.export_resize()) return ExportSize::full();
    const auto width = static_cast<std::uint32_t>(std::clamp(s.export_long_edge(), 1, kLargestSide));
    const auto height = static_cast<std::uint32_t>(std::clamp(s.export_exact_height(), 1, kLargestSide));
    if (s.export_keep_proportions()) return ExportSize::long_edge(std::max(width, height));
    return ExportSize::exact(width, height);
}

// Rounded half away from zero, within 1..100 (NaN gives 1).
std::uint8_t quality_of(float quality) {
    const double rounded = std::round(static_cast<double>(quality));
    // Tested before the clamp because a NaN passes through comparisons, and converting it to an
    // integer is undefined.
    if (std::isnan(rounded)) return 1;
    return static_cast<std::uint8_t>(std::clamp(rounded, 1.0, 100.0));
}

}  // namespace

ExportOptions read_export_options(const ui::globals::SettingsState& s, const ExportOptions& stored,
                                  const std::optional<ExportSizeShown>& shown) {
    ExportOptions options;
    options.format = static_cast<ExportFormat>(std::clamp(s.export_format(), 0, 2));
    options.space = s.export_space() == 1 ? OutputSpace::DisplayP3 : OutputSpace::Srgb;
    options.jpeg_quality = quality_of(s.export_jpeg_quality());
    options.size = size_of(s);
    // Compared as the controls hold them, with only negatives raised to 0, not with size_of's
    // limits: a shown 0 must still match itself.
    const ExportSizeFields fields{s.export_resize(), s.export_keep_proportions(),
                                  static_cast<std::uint32_t>(std::max(0, s.export_long_edge())),
                                  static_cast<std::uint32_t>(std::max(0, s.export_exact_height()))};
    // A stored long edge of 2048 shows as 1200 by 800 for a photo of that size. Read back from the
    // fields it would shrink to 1200; untouched fields keep 2048.
    if (shown && fields == shown->fields) options.size = shown->size;
    options.sharpening = static_cast<ExportSharpening>(std::clamp(s.export_sharpening(), 0, 3));
    options.metadata.scope = static_cast<MetadataScope>(std::clamp(s.export_metadata_scope(), 0, 2));
    options.metadata.location = s.export_location();
    options.metadata.artist = s.export_artist().toStdString();
    options.metadata.copyright = s.export_copyright().toStdString();
    options.naming = s.export_naming().toStdString();
    options.watermark = read_options(s, stored.watermark.graphic);
    return options;
}

void store_options(Editor& editor, ui::MainWindowRoot& window) {
    const auto& s = ui::globals::UiGlobals::of(window).get<ui::globals::SettingsState>();
    // The new record is built in full before the assignment, so the old graphic path is still
    // there to be copied.
    editor.settings.export_options = read_export_options(s, editor.settings.export_options, editor.export_size_shown);
    editor.settings.save();
}

}  // namespace vantrel::editor::export_dialog
