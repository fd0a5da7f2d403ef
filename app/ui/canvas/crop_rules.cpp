#include "app/ui/canvas/crop_rules.hpp"

#include "app/ui/canvas/crop_geometry.hpp"
#include "app/ui/canvas/qml_values.hpp"

#include <QColor>

namespace vantrel::ui::canvas {

QVariantMap CropRules::shades(double width, double height, double box_x, double box_y, double box_width,
                              double box_height) const {
    const Shades s = crop_shades(width, height, {box_x, box_y, box_width, box_height});
    return {{"top", rect_map(s.top)}, {"bottom", rect_map(s.bottom)}, {"left", rect_map(s.left)},
            {"right", rect_map(s.right)}};
}

QVariantMap CropRules::grid(bool fine) const {
    const CropGrid grid = crop_grid(fine);
    return {{"lines", grid.lines}, {"divisions", grid.divisions}, {"colour", QColor(255, 255, 255, grid.alpha)}};
}

QVariantMap CropRules::handle_place(int index, double box_x, double box_y, double box_width,
                                    double box_height) const {
    return point_map(crop_handle_place(index, {box_x, box_y, box_width, box_height}));
}

int CropRules::handle_cursor(int index) const {
    switch (crop_handle(index).cursor) {
    case ResizeCursor::nwse: return Qt::SizeFDiagCursor;
    case ResizeCursor::ns: return Qt::SizeVerCursor;
    case ResizeCursor::nesw: return Qt::SizeBDiagCursor;
    case ResizeCursor::ew: return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

QVariantList CropRules::handle_marks(int index) const {
    QVariantList marks;
    for (const Rect& r : crop_handle_marks(index)) marks << rect_map(r);
    return marks;
}

QVariantMap CropRules::knob_place(double box_x, double box_y, double box_width, double box_height) const {
    return point_map(rotate_knob_place({box_x, box_y, box_width, box_height}));
}

QString CropRules::angle_text(double degrees, const QString& decimal_separator) const {
    return QString::fromStdString(canvas::angle_text(degrees, decimal_separator.toStdString()));
}

}  // namespace vantrel::ui::canvas
