/*
 * Places the pills over the photo and the toasts over the library grid, from sizes and flags
 * alone. place_overlays stacks downwards, each pill starting below those present.
 * place_library_toasts puts its toasts side by side in the toolbar band if they fit, and otherwise
 * stacks them; line_under_message then corrects the line's y once the message's real height is
 * known. The functions after that prepare the texts and widths shown.
 */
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
    // Unlike the banner, the RAW notice goes while the photo is developing.
    const bool raw_notice = in.photo_ready && !in.developing && !in.crop_open && in.has_raw_notice;
    out.banner = {banner, first_pill_y};
    // Below the banner and the RAW-engine toast: the banner's length from the two flags.
    out.raw_notice = {raw_notice, profiling::banner_length(banner, false)};
    out.stack_top = profiling::banner_length(banner, raw_notice);

    const bool original = in.showing_original && !in.developing;
    // A text pill taller than one line moves the pills under it down by as much.
    const double gap = pill_step - pill_height;
    // The pill height is the least that counts, so a height of 0 still reserves one line. A status
    // 20 taller than a pill moves everything under it down by 20.
    const double status_step = std::max(in.status_height, pill_height) + gap;
    const double line_step = std::max(in.line_height, pill_height) + gap;
    out.status = {in.has_status, out.stack_top};
    // An absent status leaves no hole: the line takes its place at the top of the stack.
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
    constexpr double gap = 8;
    const double message = in.message ? in.message_width : 0;
    const double line = in.line ? in.line_width : 0;
    const double both_gap = in.message && in.line ? gap : 0;
    // The band ends at whichever comes first, the count or the end of the stretch, less the
    // margin.
    const double band_end = std::min(in.count_x, in.stretch_x + in.stretch_width) - band_pill_margin;
    const double room = band_end - (in.stretch_x + band_pill_margin);
    // The band is used only if the grid starts below it and both toasts fit in one row with their
    // gap.
    if (in.grid_top >= band_height && message + both_gap + line <= room) {
        // y counts from the grid's top, so a place in the band above it is negative.
        p.message.y = p.line.y = (band_height - pill_height) / 2 - in.grid_top;
        p.message_x = band_end - (message + both_gap + line);
        p.line_x = p.message_x + (in.message ? message + gap : 0);
        return p;
    }
    // Assigned on this path alone: line_under_message takes a width above 0 as the sign that the
    // toasts are stacked.
    p.wrap_width = std::max(0.0, in.free_width - 24);
    p.message.y = first_pill_y;
    p.line.y = first_pill_y + (in.message ? pill_step : 0);
    p.message_x = centred_x(in.free_width, std::min(in.message_width, p.wrap_width));
    p.line_x = centred_x(in.free_width, std::min(in.line_width, p.wrap_width));
    return p;
}

double line_under_message(const LibraryToastPlaces& places, double message_height) {
    if (places.wrap_width <= 0 || !places.message.shown) return places.line.y;
    // Only the height beyond one pill counts, so a message of one line leaves the line where it
    // was.
    return places.line.y + std::max(message_height, pill_height) - pill_height;
}

PathSplit split_at_path(std::string_view text) {
    // A lone "/" or "~/" is not a path, and a drive letter needs something after its slash. A
    // slash further into a word, as in "and/or", doesn't count.
    const auto starts_path = [](std::string_view w) {
        if (w.size() > 1 && w[0] == '/') return true;
        if (w.size() > 2 && w[0] == '~' && w[1] == '/') return true;
        const bool letter = !w.empty() && ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z'));
        return letter && w.size() > 3 && w[1] == ':' && (w[2] == '\\' || w[2] == '/');
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (starts_path(word)) {
            // Closing punctuation belongs to the sentence: "Saved to /a/b.jpg, done" splits into
            // "Saved to ", "/a/b.jpg" and ", done". The three parts joined always give the text
            // back.
            std::size_t kept = word.size();
            while (kept > 1 && std::string_view(":,;)").find(word[kept - 1]) != std::string_view::npos) --kept;
            return {std::string(text.substr(0, start)), std::string(word.substr(0, kept)),
                    std::string(text.substr(start + kept))};
        }
        at = end;
    }
    return {std::string(text), {}, {}};
}

// Leaves 24 of the free width over, 12 on either side once centred, as wrap_width does for the
// toasts.
double capped_width(double preferred, double free_width) { return std::min(preferred, free_width - 24); }

long long progress_percent(float progress) {
    // std::round rounds halves away from zero; the float is widened first so 0.125 stays exact.
    return std::llround(static_cast<double>(progress) * 100.0);
}

std::string banner_text(bool downloading, bool failed, std::string_view maker, float progress) {
    // Tested first, so a running download wins over an earlier failure. With neither flag set, the
    // profiles count as missing.
    if (downloading)
        return fmt::format("Downloading {} colour profiles… {} %", maker, progress_percent(progress));
    if (failed) return fmt::format("Couldn't download {} colour profiles · colours are less accurate", maker);
    return fmt::format("{} colour profiles missing · colours are less accurate", maker);
}

}  // namespace vantrel::ui::viewer
