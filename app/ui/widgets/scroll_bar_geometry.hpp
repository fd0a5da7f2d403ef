#pragma once
// The overlay scroll bar of the floating lists: the handle's length and place from the list's
// height and its content's, and where a drag of the track puts the content. Offsets are the
// content's vertical offset: 0 at the top, negative when scrolled down.
#include <optional>

namespace vantrel::ui::widgets {

// The track keeps 3 px free above and below; the handle never gets shorter than this.
inline constexpr double scroll_track_inset = 3;
inline constexpr double scroll_handle_min_length = 24;

struct ScrollBarGeometry {
    double visible_height = 0;  // the list's height
    double content_height = 0;  // its content's

    double scroll_range() const { return content_height - visible_height; }
    double track_length() const { return visible_height - 2 * scroll_track_inset; }
    double handle_length() const;
    double handle_travel() const { return track_length() - handle_length(); }
    // The handle's distance from the track's top for a content offset.
    double handle_offset(double offset) const;
    // Overflowing by a pixel or less is no reason for a bar.
    bool shown() const { return scroll_range() > 1; }
    bool draggable() const { return shown() && handle_travel() > 0; }

    // The content offset after the pointer moved `moved` px (down positive) since the press that
    // found the content at `start_offset`; none when the bar can't be dragged. The content
    // follows the pointer over the whole range as the handle crosses its travel.
    std::optional<double> dragged_offset(double start_offset, double moved) const;
};

}  // namespace vantrel::ui::widgets
