/*
 * Turns the export dialog's control values into a watermark record and into the ratio for drawing
 * photos. Indexes and percentages are limited here, so callers get values within fixed ranges
 * whatever the controls hold. Nothing is stored: both functions only read the settings they are
 * given.
 */
#include "app/editor/export_dialog/read_options.hpp"

#include "app/ui/globals/settings_state.hpp"

#include <algorithm>

namespace vantrel::editor::export_dialog {

vantrel_core::options::Watermark read_options(const ui::globals::SettingsState& s,
                                              std::optional<std::filesystem::path> graphic) {
    using namespace vantrel_core::options;
    // Divides first and clamps after, so the limits are fractions: a size of 80 percent becomes
    // 0.8 and is held at 0.5.
    const auto fraction = [](float percent, float low, float high) { return std::clamp(percent / 100.0f, low, high); };
    Watermark mark;
    // Clamped before the cast, so an index such as -1 becomes 0 instead of an enum value outside
    // 0..2.
    mark.kind = static_cast<WatermarkKind>(std::clamp(s.watermark_kind(), 0, 2));
    mark.text = s.watermark_text().trimmed().toStdString();
    mark.font = s.watermark_font().toStdString();
    mark.bold = s.watermark_bold();
    mark.vertical = s.watermark_vertical();
    mark.letter_spacing = fraction(s.watermark_letter_spacing(), -0.1f, 0.5f);
    mark.color = s.watermark_color() > 0 ? WatermarkColor::Black : WatermarkColor::White;
    mark.graphic = std::move(graphic);
    mark.placement.anchor = static_cast<WatermarkAnchor>(std::clamp(s.watermark_anchor(), 0, 8));
    mark.placement.size = fraction(s.watermark_size(), 0.005f, 0.5f);
    mark.placement.inset = fraction(s.watermark_inset(), 0.0f, 0.25f);
    mark.placement.opacity = fraction(s.watermark_opacity(), 0.0f, 1.0f);
    return mark;
}

}  // namespace vantrel::editor::export_dialog

namespace vantrel::editor::export_list {

float fit_ratio(const ui::globals::SettingsState& s, float ratio) {
    // Without kept proportions the long-edge member holds the width: 3000 by 2000 gives 1.5. A
    // height of 0 or less counts as 1, so the division never meets zero.
    if (s.export_resize() && !s.export_keep_proportions())
        return static_cast<float>(static_cast<double>(s.export_long_edge()) / std::max(s.export_exact_height(), 1));
    return ratio;
}

}  // namespace vantrel::editor::export_list
