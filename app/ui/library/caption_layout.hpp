#pragma once
// Where the grid caption's file name stands. Centred on the line in a box that keeps the same
// margin on both sides of the marks at the right end while the name fits that box; a name that
// doesn't takes the room the marks leave, standing as near the centre as the marks allow, and is
// cut in the middle only when even that room is too small (the end of a name is what tells
// IMG_5001 from IMG_5002).
namespace vantrel::ui::library {

struct CaptionNameBox {
    double x = 0;
    double width = 0;
    friend bool operator==(const CaptionNameBox&, const CaptionNameBox&) = default;
};

// Gap between the name and the marks, in px.
inline constexpr double caption_gap = 6;

// `line_width`: the caption line; `group_width`: the stars and mark at its right end (0 when
// empty); `name_width`: the name's width on one line.
CaptionNameBox caption_name_box(double line_width, double group_width, double name_width);

}  // namespace vantrel::ui::library
