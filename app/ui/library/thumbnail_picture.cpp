#include "app/ui/library/thumbnail_picture.hpp"

#include "app/ui/library/thumbnail_fit.hpp"

#include <QPainter>

namespace vantrel::ui::library {

ThumbnailPicture::ThumbnailPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ThumbnailPicture::set_image(const QImage& image) {
    // Rows share their pixels: the same buffer is the same picture.
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    Q_EMIT image_changed();
    update();
}

void ThumbnailPicture::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const ThumbnailFit f = fit_thumbnail(width(), height(), 0, image_.width(), image_.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(f.x, f.y, f.scale * image_.width(), f.scale * image_.height()), image_);
}

}  // namespace vantrel::ui::library
