/*
 * Paints the held image over the whole item with QPainter, rounding the corners when a radius is
 * set. A setter that sees a new value stores it, emits its signal and requests a repaint.
 */
#include "app/ui/export/export_picture.hpp"

#include <QPainter>
#include <QPainterPath>

namespace vantrel::ui::export_ {

ExportPicture::ExportPicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ExportPicture::set_image(const QImage& image) {
    if (image.cacheKey() == image_.cacheKey() && image.size() == image_.size()) return;
    image_ = image;
    Q_EMIT image_changed();
    update();
}

void ExportPicture::set_radius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    Q_EMIT radius_changed();
    update();
}

void ExportPicture::paint(QPainter* painter) {
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    const QRectF area(0, 0, width(), height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // The clip has to be set before drawing. A radius of 0 or less leaves the corners square.
    if (radius_ > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(area, radius_, radius_);
        painter->setClipPath(rounded);
    }
    painter->drawImage(area, image_);
}

}  // namespace vantrel::ui::export_
