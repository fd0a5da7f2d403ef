/*
 * Works out the exported pixel size, the texts that describe it and the dialog's boxes, all as
 * functions without state. `summary` builds on `output_size` for the open photo and on `size_part`
 * for a batch. The layout runs from the outside in: the panel's place, the header and footer
 * heights, the row height both columns share, then the piece and scroll areas cut from that row.
 */
#include "app/ui/export/dialog_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::ui::export_ {
namespace {

constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());
constexpr double kIntMin = static_cast<double>(std::numeric_limits<int>::min());

int saturating_int(double v) {
    // Tested first because clamp lets a NaN through and converting it to int is undefined.
    // Clamping to the int limits, which a double holds exactly, keeps the cast below defined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, kIntMin, kIntMax));
}

int scaled_side(int side, double scale) {
    double v = std::round(static_cast<double>(side) * scale);
    // Keeps a very thin photo from losing a side: 6000 × 1 at scale 0.25 rounds to 0 and becomes
    // 1.
    if (v < 1) v = 1;
    return saturating_int(v);
}

}  // namespace

PixelSize output_size(int photo_width, int photo_height, const SizeChoice& size) {
    if (!size.resize) return {photo_width, photo_height};
    if (!size.keep_proportions) return {size.width, size.height};
    const int long_side = std::max(size.width, size.height);
    const int photo_long = std::max(photo_width, photo_height);
    // Equal sizes return here too, without rounding, and so does an empty photo for any long side
    // from 0 up, before the division by its zero side. Otherwise 6000 × 4000 with a long side of
    // 1500 scales by 0.25 to 1500 × 1000.
    if (long_side >= photo_long) return {photo_width, photo_height};
    const double scale = static_cast<double>(long_side) / static_cast<double>(photo_long);
    return {scaled_side(photo_width, scale), scaled_side(photo_height, scale)};
}

std::string dialog_title(bool batch, int count) {
    if (!batch) return "Export";
    if (count == 1) return "Export 1 photo";
    return fmt::format("Export {} photos", count);
}

std::string format_label(int format) {
    if (format == 0) return "JPEG";
    if (format == 1) return "PNG";
    // Any number other than 0 and 1 ends up here.
    return "TIFF";
}

std::string color_space_label(int space) { return space == 0 ? "sRGB" : "Display P3"; }

std::string size_part(const SizeChoice& size) {
    if (!size.resize) return "Full size";
    if (size.keep_proportions) return fmt::format("Long side {} px", std::max(size.width, size.height));
    return fmt::format("{} × {} px", size.width, size.height);
}

std::string summary(bool batch, int photo_width, int photo_height, const SizeChoice& size, int format, int space) {
    // A batch has no single photo size, so the photo's width and height are ignored.
    if (batch) return fmt::format("{} · {} · {}", size_part(size), format_label(format), color_space_label(space));
    const auto out = output_size(photo_width, photo_height, size);
    return fmt::format("{} × {} → {} × {} px · {} · {}", photo_width, photo_height, out.width, out.height,
                       format_label(format), color_space_label(space));
}

int estimate_quality(double quality) { return saturating_int(std::trunc(quality)); }

// An area of 1000 × 700 gives a panel of 952 × 652 at (24, 24); 0.4 of the width is 380.8, so the
// options take 360 and the photos 952 - 1 - 360 = 591.
PanelPlace place_panel(double available_width, double available_height) {
    PanelPlace p;
    p.width = std::max(0.0, std::min(available_width - 48, 1240.0));
    p.height = std::max(0.0, std::min(available_height - 48, 860.0));
    p.x = (available_width - p.width) / 2;
    p.y = (available_height - p.height) / 2;
    p.options_width = std::min(0.4 * p.width, 360.0);
    p.left_width = std::max(0.0, p.width - 1 - p.options_width);
    return p;
}

double options_header_height(double title_height) { return std::max(title_height, 30.0) + 18; }
double footer_height(double estimate_height) { return std::max(estimate_height, 32.0) + 35; }
double photos_header_height(double text_column_height) { return std::max(text_column_height, 36.0); }

double content_row_height(double panel_height, double photos_header, double options_header, double footer) {
    // The piece and the scroll area may shrink to nothing; the rest may not.
    const double photos_min = 20 + photos_header + 16 + 24;
    const double options_min = options_header + 1 + footer;
    // With headers of 36 and 48 and a footer of 67, the columns need 96 and 116, so a panel of 80
    // gets a row of 116 and the row is then taller than the panel.
    return std::max({panel_height, photos_min, options_min});
}

Box piece_area(double column_width, double row_height, double photos_header) {
    // The same 20, 16 and 24 px make up `photos_min` in `content_row_height`; they have to change
    // together.
    const double y = 20 + photos_header + 16;
    return {24, y, std::max(0.0, column_width - 48), std::max(0.0, row_height - y - 24)};
}

Box preview_box(double area_width, double area_height, int picture_width, int picture_height) {
    const double aspect = picture_width > 0 && picture_height > 0
                              ? static_cast<double>(picture_width) / static_cast<double>(picture_height)
                              : 1.5;
    // The height is turned into the width it allows, and the smaller width wins. An area of 600 ×
    // 300 without a picture gives min(600, 450) = 450 by 300, at x = 75.
    const double width = std::max(0.0, std::min(area_width, area_height * aspect));
    const double height = width / aspect;
    return {(area_width - width) / 2, (area_height - height) / 2, width, height};
}

double scroll_area_height(double row_height, double options_header, double footer) {
    return std::max(0.0, row_height - options_header - 1 - footer);
}

double scroll_area_width(double column_width, double panel_min_width, double panel_max_width) {
    // A maximum below the minimum is raised to it before the 32 px are added.
    return std::min(column_width, std::max(panel_max_width, panel_min_width) + 32);
}

double scroll_content_height(double preferred, double minimum, double maximum) {
    // The minimum is applied last and so wins over a smaller maximum: 500 preferred, 450 minimum
    // and 400 maximum give 450 + 24 = 474.
    return std::max(std::min(preferred, maximum), minimum) + 24;
}

}  // namespace vantrel::ui::export_
