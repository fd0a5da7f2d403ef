/*
 * Copies export options and facts about this run into SettingsState, in one direction only. Enums
 * cross as their integer values and text as QString, while the watermark's fractions become
 * percentages. Later changes to the options don't show until they are pushed again.
 */
#include "app/editor/settings_into_ui.hpp"

#include "app/editor/setup_rules.hpp"
#include "app/ui/globals/settings_state.hpp"

namespace vantrel::editor {

// A path such as "marks/logo.png" gives "logo.png"; one ending in a slash has no file name and
// gives an empty string, as no graphic does.
QString watermark_graphic_name(const std::optional<std::filesystem::path>& graphic) {
    if (!graphic || !graphic->has_filename()) return {};
    return QString::fromStdString(graphic->filename().string());
}

void push_export_options(const settings::ExportOptions& options, ui::globals::UiGlobals& globals) {
    auto& s = globals.get<ui::globals::SettingsState>();
    s.set_export_jpeg_quality(static_cast<float>(options.jpeg_quality));
    // The UI receives the bare number of each enum, here and below, so reordering the enumerators
    // changes what it shows.
    s.set_export_space(static_cast<int>(options.space));
    s.set_export_sharpening(static_cast<int>(options.sharpening));
    s.set_export_metadata_scope(static_cast<int>(options.metadata.scope));
    s.set_export_location(options.metadata.location);
    s.set_export_artist(QString::fromStdString(options.metadata.artist));
    s.set_export_copyright(QString::fromStdString(options.metadata.copyright));
    s.set_export_naming(QString::fromStdString(options.naming));
    s.set_export_format(static_cast<int>(options.format));
    const auto& w = options.watermark;
    s.set_watermark_kind(static_cast<int>(w.kind));
    s.set_watermark_text(QString::fromStdString(w.text));
    s.set_watermark_font(QString::fromStdString(w.font));
    s.set_watermark_bold(w.bold);
    s.set_watermark_vertical(w.vertical);
    // Scaled by 100, as are size, inset and opacity below: a stored 0.25 is shown as 25. Code that
    // takes these values back from the UI has to divide by 100.
    s.set_watermark_letter_spacing(w.letter_spacing * 100);
    s.set_watermark_color(static_cast<int>(w.color));
    // Only the file name is shown; the full path stays in the options.
    s.set_watermark_graphic(watermark_graphic_name(w.graphic));
    s.set_watermark_size(w.placement.size * 100);
    s.set_watermark_inset(w.placement.inset * 100);
    s.set_watermark_opacity(w.placement.opacity * 100);
    s.set_watermark_anchor(static_cast<int>(w.placement.anchor));
}

void push_about_facts(ui::globals::SettingsState& state, const irisel::gpu::AdapterInfo& adapter) {
    const std::string_view version = setup_rules::kAppVersion;
    // The length is passed along because a string_view doesn't promise a terminating zero.
    state.set_app_version(QString::fromUtf8(version.data(), static_cast<qsizetype>(version.size())));
    state.set_gpu_name(QString::fromStdString(adapter.name));
    state.set_gpu_details(QString::fromStdString(setup_rules::about_gpu_details(adapter)));
    state.set_can_reveal_folders(true);
    state.set_can_open_links(true);
}

}  // namespace vantrel::editor
