#include "app/editor/export_dialog/export_size.hpp"

#include "app/ui/globals/settings_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace vantrel::editor {
namespace {

// Rounded half away from zero, kept within 32 bits, and never 0.
std::uint32_t side(double value) {
    const double rounded = std::round(value);
    constexpr double top = std::numeric_limits<std::uint32_t>::max();
    const double clamped = std::isnan(rounded) ? 0.0 : std::clamp(rounded, 0.0, top);
    const auto whole = static_cast<std::uint32_t>(clamped);
    return whole == 0 ? 1u : whole;
}

// Width and height for a long side of n pixels.
std::pair<std::uint32_t, std::uint32_t> from_long_side(std::uint32_t n, double aspect) {
    if (aspect >= 1.0) return {n, side(static_cast<double>(n) / aspect)};
    return {side(static_cast<double>(n) * aspect), n};
}

}  // namespace

ExportSizeFields export_size_fields(const vantrel_core::options::ExportSize& size,
                                    std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect,
                                    bool several) {
    using vantrel_core::options::ExportSize;
    if (!(std::isfinite(aspect) && aspect > 0.0f)) aspect = 1.5f;
    ExportSizeFields fields;
    if (std::holds_alternative<ExportSize::Full>(size.value)) {
        const auto [w, h] = photo ? *photo : from_long_side(2048, aspect);
        fields = {false, true, w, h};
    } else if (const auto* edge = std::get_if<ExportSize::LongEdge>(&size.value)) {
        // The photo's own proportions when its size is known, as the export scales it: a picture
        // of it (the preview) is a pixel off here or there, and the fields would then show
        // another size than the one written.
        const bool sized = photo && photo->first > 0 && photo->second > 0;
        if (sized && !several && std::max(photo->first, photo->second) <= edge->pixels) {
            fields = {true, true, photo->first, photo->second};
        } else {
            const double ratio = sized ? static_cast<double>(photo->first) / static_cast<double>(photo->second) : aspect;
            const auto [w, h] = from_long_side(edge->pixels, ratio);
            fields = {true, true, w, h};
        }
    } else {
        const auto& exact = std::get<ExportSize::Exact>(size.value);
        fields = {true, false, exact.width, exact.height};
    }
    return fields;
}

ExportSizeFields push_export_size(ui::globals::SettingsState& settings, const vantrel_core::options::ExportSize& size,
                                  std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect,
                                  bool several) {
    const auto fields = export_size_fields(size, photo, aspect, several);
    // The UI's integers hold what a 32-bit field can show; larger sizes saturate.
    const auto as_int = [](std::uint32_t v) {
        return static_cast<int>(std::min<std::uint32_t>(v, std::numeric_limits<int>::max()));
    };
    settings.set_export_resize(fields.resize);
    settings.set_export_keep_proportions(fields.long_edge);
    settings.set_export_long_edge(as_int(fields.width));
    settings.set_export_exact_height(as_int(fields.height));
    return fields;
}

}  // namespace vantrel::editor
