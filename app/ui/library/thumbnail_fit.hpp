#pragma once
// Where a photo cell draws its picture: the picture scaled to fit its area without cropping and
// centred in it, and which wheel delta the cell passes on.
namespace vantrel::ui::library {

// The fitted picture's scale and its top-left corner, in the cell's coordinates.
struct ThumbnailFit {
    double scale = 0;
    double x = 0;
    double y = 0;
};

// The picture area is `area_width` × `area_height` at (`padding`, `padding`); the picture is
// `width` × `height` pixels. A missing or empty picture counts as 1 px on each empty side, so the
// result stays finite; a quotient that is not a number gives way to the other.
ThumbnailFit fit_thumbnail(double area_width, double area_height, double padding, double width, double height);

// The larger of the two deltas by magnitude; the vertical one on a tie.
double wheel_delta(double dx, double dy);

}  // namespace vantrel::ui::library
