#include "app/ui/viewer/viewer_overlay_layout.hpp"

#include "app/ui/library/toolbar_layout.hpp"
#include "app/ui/profiling/profiling_layout.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace vantrel::ui::viewer {

OverlayPlaces place_overlays(const OverlayInputs& in) {
    OverlayPlaces out;
    out.free_width = in.view_width - in.right_inset;

    const bool banner = in.photo_ready && !in.crop_open && (in.profiles_downloading || in.profiles_missing);
    const bool raw_notice = in.photo_ready && !in.developing && !in.crop_open && in.has_raw_notice;
    out.banner = {banner, first_pill_y};
    // Below the banner and the RAW-engine toast: the banner's length from the two flags.
    out.raw_notice = {raw_notice, profiling::banner_length(banner, false)};
    out.stack_top = profiling::banner_length(banner, raw_notice);

    const bool original = in.showing_original && !in.developing;
    // A text pill taller than one line moves the pills under it down by as much.
    const double gap = pill_step - pill_height;
    const double status_step = std::max(in.status_height, pill_height) + gap;
    const double line_step = std::max(in.line_height, pill_height) + gap;
    out.status = {in.has_status, out.stack_top};
    out.line = {in.has_line, out.stack_top + (in.has_status ? status_step : 0)};
    const double below_status = out.stack_top + (in.has_status ? status_step : 0) + (in.has_line ? line_step : 0);
    out.original = {original, below_status};
    out.legend = {in.photo_ready && !in.developing && in.show_clipping, below_status + (original ? pill_step : 0)};
    out.badge = {in.developing, first_pill_y};
    return out;
}

double right_inset_for(int photo_state) { return photo_state < 2 ? 0 : develop_panel_inset; }

double centred_x(double free_width, double width) { return (free_width - width) / 2; }

LibraryToastPlaces place_library_toasts(const LibraryToastInputs& in) {
    LibraryToastPlaces p;
    p.message.shown = in.message;
    p.line.shown = in.line;
    const double band_height = library::kToolbarHeight;
    const double room = in.stretch_width - 2 * band_pill_margin;
    const bool band = in.grid_top >= band_height && room >= least_band_pill;
    if (!band) {
        p.message.y = first_pill_y;
        p.line.y = first_pill_y + (in.message ? pill_step : 0);
        p.message_x = centred_x(in.free_width, in.message_width);
        p.line_x = centred_x(in.free_width, in.line_width);
        return p;
    }
    const double y = (band_height - pill_height) / 2 - in.grid_top;
    p.message.y = p.line.y = y;
    constexpr double gap = 8;
    double message = in.message ? in.message_width : 0;
    double line = in.line ? in.line_width : 0;
    const double both_gap = in.message && in.line ? gap : 0;
    if (message + both_gap + line > room) {
        const double share = room - both_gap;
        if (!in.line) message = share;
        else if (!in.message) line = share;
        else if (message <= share / 2) line = share - message;
        else if (line <= share / 2) message = share - line;
        else message = line = share / 2;
        if (in.message && message < in.message_width) p.message_cut = message;
        if (in.line && line < in.line_width) p.line_cut = line;
    }
    p.message_x = in.stretch_x + in.stretch_width - band_pill_margin - (message + both_gap + line);
    p.line_x = p.message_x + (in.message ? message + gap : 0);
    return p;
}

double capped_width(double preferred, double free_width) { return std::min(preferred, free_width - 24); }

long long progress_percent(float progress) {
    // std::round rounds halves away from zero; the float is widened first so 0.125 stays exact.
    return std::llround(static_cast<double>(progress) * 100.0);
}

std::string banner_text(bool downloading, bool failed, std::string_view maker, float progress) {
    if (downloading)
        return fmt::format("Downloading {} colour profiles… {} %", maker, progress_percent(progress));
    if (failed) return fmt::format("Couldn't download {} colour profiles · colours are less accurate", maker);
    return fmt::format("{} colour profiles missing · colours are less accurate", maker);
}

}  // namespace vantrel::ui::viewer
