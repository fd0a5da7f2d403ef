/*
 * Passes QML's calls on to the photo layout functions and turns the rectangles and the grid they
 * return into maps. It keeps nothing between calls, so related calls agree only when QML gives
 * them the same arguments.
 */
#include "app/ui/export/export_photo_rules.hpp"

#include "app/ui/export/photo_layout.hpp"

#include <QImage>

namespace vantrel::ui::export_ {
namespace {

// The four keys are shared by the methods that return a rectangle, so a change here reaches all of
// their QML callers.
QVariantMap map_of(const Rect& r) {
    return {{QStringLiteral("x"), r.x}, {QStringLiteral("y"), r.y}, {QStringLiteral("width"), r.width},
            {QStringLiteral("height"), r.height}};
}

}  // namespace

double ExportPhotoRules::fit_ratio(double ratio, bool exact_size, bool keep_proportions, int width, int height) const {
    // The free function takes the ratio last and as a float, so the result has only float
    // precision.
    return export_::fit_ratio(exact_size, keep_proportions, width, height, static_cast<float>(ratio));
}

double ExportPhotoRules::picture_ratio(double width, double height) const { return export_::picture_ratio(width, height); }

int ExportPhotoRules::picture_width(const QVariant& image) const { return image.value<QImage>().width(); }

QVariantMap ExportPhotoRules::photo_grid(double width, int count) const {
    const auto g = export_::photo_grid(width, count);
    return {{QStringLiteral("columns"), g.columns}, {QStringLiteral("cell_width"), g.cell_width},
            {QStringLiteral("rows"), g.rows}, {QStringLiteral("content_height"), g.content_height}};
}

QVariantMap ExportPhotoRules::grid_cell(double width, int count, int index) const {
    // Works the grid out anew from width and count. Both must equal those given to photo_grid, or
    // the cells won't match the reported columns and content height.
    return map_of(export_::grid_cell(export_::photo_grid(width, count), index));
}

QVariantMap ExportPhotoRules::tile_preview(double cell_width, double ratio) const {
    return map_of(export_::tile_preview(cell_width, ratio));
}

QVariantMap ExportPhotoRules::photo_preview(double available_width, double available_height, double ratio) const {
    return map_of(export_::photo_preview(available_width, available_height, ratio));
}

QVariantMap ExportPhotoRules::watermark_overlay(double width, double height, double size_percent, double inset_percent,
                                                double aspect, bool vertical, int anchor) const {
    // The braces fill the struct by position, so the order must follow its members.
    return map_of(export_::watermark_overlay({width, height, size_percent, inset_percent, aspect, vertical, anchor}));
}

int ExportPhotoRules::anchor_at(double x, double y, double width, double height) const {
    return export_::anchor_at(x, y, width, height);
}

}  // namespace vantrel::ui::export_
