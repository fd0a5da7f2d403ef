/*
 * Offers the filmstrip arithmetic to QML without holding state. Each call builds a
 * FilmstripGeometry from the row count and width it receives, so QML has to pass current values
 * every time, together with the offset it keeps.
 */
#include "app/ui/filmstrip/filmstrip_rules.hpp"

#include "app/ui/filmstrip/filmstrip_geometry.hpp"

namespace vantrel::ui::filmstrip {

QVariantMap FilmstripRules::strip(int rows, double width, double offset) const {
    const FilmstripGeometry g(rows, width);
    const RowWindow window = g.realized(offset);
    // These figures share one geometry and one offset, so the ranges describe the same scroll
    // position. realized_count is a length, while visible_end is a row number, one past the last
    // visible row.
    return {{QStringLiteral("content_width"), g.content_width()},
            {QStringLiteral("lowest"), g.lowest_offset()},
            {QStringLiteral("realized_first"), window.first},
            {QStringLiteral("realized_count"), window.count},
            {QStringLiteral("first_visible"), g.first_visible(offset)},
            {QStringLiteral("visible_end"), g.visible_end(offset)}};
}

double FilmstripRules::scroll_by(int rows, double width, double offset, double distance) const {
    // Already clamped, so the result can serve directly as the next offset.
    return FilmstripGeometry(rows, width).scroll_by(offset, distance);
}

double FilmstripRules::show_current(int rows, double width, int current) const {
    return FilmstripGeometry(rows, width).show_current(current);
}

int FilmstripRules::row_at(int rows, double width, double offset, int index) const {
    // The index counts from the first realized row, so an offset from another moment can name a
    // different row.
    return FilmstripGeometry(rows, width).row_at(offset, index);
}

QVariantMap FilmstripRules::thumb(int rows, double width, double offset) const {
    const FilmstripGeometry g(rows, width);
    return {{QStringLiteral("thumb_width"), g.thumb_width()}, {QStringLiteral("thumb_x"), g.thumb_x(offset)}};
}

double FilmstripRules::grab_offset(int rows, double width, double offset, double pointer) const {
    return FilmstripGeometry(rows, width).grab_offset(offset, pointer);
}

double FilmstripRules::move_thumb(int rows, double width, double position) const {
    return FilmstripGeometry(rows, width).move_thumb(position);
}

}  // namespace vantrel::ui::filmstrip
