#pragma once
// Which notices stand over the photo and where: the pills form one column 42 px apart from 18 px
// down, each centred in the width the develop panel leaves free.
#include <string>
#include <string_view>

namespace vantrel::ui::viewer {

inline constexpr double pill_height = 34;
inline constexpr double pill_step = 42;
inline constexpr double first_pill_y = 18;
inline constexpr double develop_panel_inset = 324;

struct OverlayInputs {
    bool photo_ready = false;
    bool developing = false;
    bool crop_open = false;
    bool profiles_downloading = false;
    bool profiles_missing = false;
    bool has_raw_notice = false;
    bool has_status = false;
    bool showing_original = false;
    bool show_clipping = false;
    double view_width = 0;
    double right_inset = 0;
    // The window's status line (an export's or an import's progress, what was done) under the
    // editor's status.
    bool has_line = false;
    // The two text pills' heights: taller than one line when a long text wraps in the free width.
    double status_height = pill_height;
    double line_height = pill_height;
};

// One pill: whether it exists and its top.
struct PillSlot {
    bool shown = false;
    double y = 0;
    bool operator==(const PillSlot&) const = default;
};

struct OverlayPlaces {
    double free_width = 0;
    double stack_top = first_pill_y;
    PillSlot banner, raw_notice, status, original, legend, badge, line;
};

OverlayPlaces place_overlays(const OverlayInputs& in);

// The library's two text pills (the editor's status message and the window's status line), in
// the layer laid over the grid, whose origin is the grid's top left corner.
struct LibraryToastInputs {
    double free_width = 0;
    // The grid's top in the library view: the toolbar's height or more while a folder is open.
    double grid_top = 0;
    bool message = false;
    // A pill's width with its whole text on one line.
    double message_width = 0;
    bool line = false;
    double line_width = 0;
    // The toolbar's stretch that holds no control (the room between the sort direction and the
    // size buttons), in the layer's x, and the left edge of the photo count that stands in it.
    double stretch_x = 0;
    double stretch_width = 0;
    double count_x = 0;
};
struct LibraryToastPlaces {
    PillSlot message, line;
    double message_x = 0, line_x = 0;
    // The widest a pill may be (its text wrapping onto more lines past it); 0 in the band, where
    // each keeps its one line.
    double wrap_width = 0;
};
inline constexpr double band_pill_margin = 8;
// Over the grid a pill covers photos wherever the grid is scrolled, and over the toolbar's menus
// it covers the filter and the sort: the pills stand in the toolbar's stretch that holds no
// control, centred in the band's height, ending 8 px short of the photo count (which stays in
// view), side by side 8 px apart when both show. A text is never cut there: when the pills don't
// fit whole between the stretch's start and the count, or there is no band (no folder, so no
// photos), both stand in the overlay's own column from 18 px under the grid's top, where a long
// text wraps within 12 px of each side.
LibraryToastPlaces place_library_toasts(const LibraryToastInputs& in);
// The line's top once the message above it in the column has wrapped to `message_height`.
double line_under_message(const LibraryToastPlaces& places, double message_height);

// A text split around the path it quotes, so that only the path is shortened when it alone is
// longer than a line: the first word that begins as an absolute path does ("/", "~/", "C:\"),
// less the punctuation that ends a clause after it. `path` is empty when the text quotes none.
struct PathSplit {
    std::string before, path, after;
    bool operator==(const PathSplit&) const = default;
};
PathSplit split_at_path(std::string_view text);

// The develop panel covers the right of the view once a preview or the photo shows.
double right_inset_for(int photo_state);

// A pill of `width` centred in `free_width` (negative when it is wider).
double centred_x(double free_width, double width);

// The width of a pill that keeps 12 px to each side of the free area.
double capped_width(double preferred, double free_width);

// The download progress as a whole percentage, halves away from zero.
long long progress_percent(float progress);

std::string banner_text(bool downloading, bool failed, std::string_view maker, float progress);

}  // namespace vantrel::ui::viewer
