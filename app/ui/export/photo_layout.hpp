#pragma once
// The export dialog's photo pictures: the grid of tiles for several photos, a tile's preview, the
// single photo's large preview, the watermark drawn over a preview and the shape every preview
// takes (the shape of the image that will be written).
#include "app/ui/widgets/rect.hpp"

namespace vantrel::ui::export_ {

// The written image's width ÷ height for a photo of ratio `photo_ratio`: an exact size with open
// proportions replaces the photo's shape by that size's; anything else keeps it.
float fit_ratio(bool exact_size, bool keep_proportions, int width, int height, float photo_ratio);

// A picture's width ÷ height; 1.5 while it has no width (no picture yet).
double picture_ratio(double width, double height);

using Rect = widgets::Rect;

// The grid: as many columns of at least 172 px as fit with 14 px between them (at least one),
// rows of the cell's width plus the 22 px name line, 14 apart, counting the gap after the last.
struct PhotoGrid {
    int columns = 1;
    double cell_width = 0;
    int rows = 0;
    double content_height = 0;
    bool operator==(const PhotoGrid&) const = default;
};
PhotoGrid photo_grid(double width, int count);
// Where cell `index` starts.
Rect grid_cell(const PhotoGrid& grid, int index);

// A tile's preview inside its w × w picture area: w − 16 wide for a landscape or square shape,
// w − 16 high for a portrait one, centred.
Rect tile_preview(double cell_width, double ratio);

// The single photo's preview: as large as fits the area in the given shape, centred; the
// area's width when the height-bound width is not a number.
Rect photo_preview(double available_width, double available_height, double ratio);

// The watermark over a preview of `width` × `height`, placed by the export's own rule, scaled:
// the preview has the written image's shape, so the box is the written one. Size and inset in
// percent of the short side; the size is a text's height, a vertical text's width and a
// graphic's height; shrunk to fit between the insets but never enlarged; at the anchor's cell
// (row by row, 0 to 8).
struct WatermarkPlace {
    double width = 0;
    double height = 0;
    double size_percent = 0;
    double inset_percent = 0;
    double aspect = 1;  // the watermark image's width ÷ height
    bool vertical = false;
    int anchor = 8;
};
Rect watermark_overlay(const WatermarkPlace& place);

// The anchor under a click at (x, y) in a preview of `width` × `height`; the edges belong to the
// last row and column.
int anchor_at(double x, double y, double width, double height);

}  // namespace vantrel::ui::export_
