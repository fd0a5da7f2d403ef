#pragma once
// The export dialog's photo pictures as QML calls them: the grid, tiles, the large preview, the
// watermark over a preview and the written image's shape.
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::export_ {

class ExportPhotoRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The written image's width ÷ height for a photo of ratio `ratio`. Bindings pass the four
    // size settings so that they follow every change of them.
    Q_INVOKABLE double fit_ratio(double ratio, bool exact_size, bool keep_proportions, int width, int height) const;
    // A picture's width ÷ height, 1.5 without a picture.
    Q_INVOKABLE double picture_ratio(double width, double height) const;
    // The pixel width of an image value (0 for anything that is no image).
    Q_INVOKABLE int picture_width(const QVariant& image) const;
    // {columns, cell_width, rows, content_height}.
    Q_INVOKABLE QVariantMap photo_grid(double width, int count) const;
    // {x, y, width, height} of cell `index` of a grid of `width` and `count` photos.
    Q_INVOKABLE QVariantMap grid_cell(double width, int count, int index) const;
    // {x, y, width, height} of a tile's preview in its picture area.
    Q_INVOKABLE QVariantMap tile_preview(double cell_width, double ratio) const;
    // {x, y, width, height} of the single photo's preview in the area.
    Q_INVOKABLE QVariantMap photo_preview(double available_width, double available_height, double ratio) const;
    // {x, y, width, height} of the watermark over a preview.
    Q_INVOKABLE QVariantMap watermark_overlay(double width, double height, double size_percent, double inset_percent,
                                              double aspect, bool vertical, int anchor) const;
    Q_INVOKABLE int anchor_at(double x, double y, double width, double height) const;
};

}  // namespace vantrel::ui::export_
