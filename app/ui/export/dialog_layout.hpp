#pragma once
// The export dialog's arithmetic: the size the export writes for the open photo, the texts that
// name what is exported, and the boxes of the panel, its columns and its options scroll area.
#include <string>

namespace vantrel::ui::export_ {

// The size choice as the options hold it.
struct SizeChoice {
    bool resize = false;            // false: the photo's full size
    bool keep_proportions = true;   // true: a long side; false: an exact width and height
    int width = 0;
    int height = 0;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The open photo's exported size. A long side never enlarges the photo; scaled sides round half
// away from zero, are at least 1 and saturate at the int range (not a number: 0).
PixelSize output_size(int photo_width, int photo_height, const SizeChoice& size);

// "Export" for the open photo; "Export 1 photo" / "Export n photos" for a batch (n = 0 too).
std::string dialog_title(bool batch, int count);
std::string format_label(int format);
std::string color_space_label(int space);
// The batch summary's size: "Full size", "Long side N px" or "W × H px".
std::string size_part(const SizeChoice& size);
// Batch: "size · format · space"; open photo: "w × h → W × H px · format · space".
std::string summary(bool batch, int photo_width, int photo_height, const SizeChoice& size, int format, int space);

// The JPEG quality handed to the estimate: truncated toward zero, saturating (not a number: 0).
int estimate_quality(double quality);

// The panel centred in the available area, 24 px from its edges at least, 1240 × 860 at most;
// the options column beside the photos is min(0.4 W, 360) wide.
struct PanelPlace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double options_width = 0;
    double left_width = 0;  // the photos' column: what the options column and its divider leave
};
PanelPlace place_panel(double available_width, double available_height);

// The two columns' rows, top to bottom. The options column: its header (the title's height or
// 30, plus 18), the scroll area, a 1 px divider and the footer (the estimate's height or the
// buttons' 32, plus 35). The photos' column: 20 px, the header (36 px at least), 16 px, the
// piece that fills the rest, 24 px.
double options_header_height(double title_height);
double footer_height(double estimate_height);
double photos_header_height(double text_column_height);

// The content row: the panel's height, but never less than either column needs.
double content_row_height(double panel_height, double photos_header, double options_header, double footer);

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Box&) const = default;
};
// Where the preview or the photo list goes in the photos' column.
Box piece_area(double column_width, double row_height, double photos_header);
// The open photo's preview in that area: as large as fits, centred, in the picture's proportions
// (3 : 2 without a picture).
Box preview_box(double area_width, double area_height, int picture_width, int picture_height);
// The options scroll area's height: what the header, the divider and the footer leave.
double scroll_area_height(double row_height, double options_header, double footer);
// Its width: the column's, but at most 32 px more than the options panel can take.
double scroll_area_width(double column_width, double panel_min_width, double panel_max_width);
// Its content: the panel's preferred height within its limits, plus 24 px below it.
double scroll_content_height(double preferred, double minimum, double maximum);

}  // namespace vantrel::ui::export_
