/*
 * Paints the image of one model row, scaled to fit the item. A new model, a new row or a change in
 * the model leads to reload, which swaps the held image and asks for a repaint only when the
 * picture differs. The painted size is worked out afresh from the item and the image whenever it
 * is read.
 */
#include "app/ui/library/thumbnail_image.hpp"

#include <QPainter>

namespace vantrel::ui {

ThumbnailImage::ThumbnailImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // The painted size depends on the item's size as well, so a resize has to notify its bindings
    // too.
    connect(this, &QQuickItem::widthChanged, this, &ThumbnailImage::image_changed);
    connect(this, &QQuickItem::heightChanged, this, &ThumbnailImage::image_changed);
}

void ThumbnailImage::set_model(QAbstractItemModel* model) {
    if (model == model_) return;
    // Without this the previous model would go on triggering reloads.
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    model_ = model;
    if (model_) {
        connections_ << connect(model_, &QAbstractItemModel::dataChanged, this,
                                [this](const QModelIndex& from, const QModelIndex& to) {
                                    // The changed range includes both ends.
                                    if (row_ >= from.row() && row_ <= to.row()) reload();
                                })
                     << connect(model_, &QAbstractItemModel::modelReset, this, &ThumbnailImage::reload);
    }
    Q_EMIT model_changed();
    reload();
}

void ThumbnailImage::set_row(int row) {
    if (row == row_) return;
    row_ = row;
    Q_EMIT row_changed();
    reload();
}

void ThumbnailImage::reload() {
    // Stays null without a model or with a row out of range, which clears the old picture.
    QImage next;
    if (model_ && row_ >= 0 && row_ < model_->rowCount()) {
        const QVariant value = model_->data(model_->index(row_, 0), Qt::DisplayRole);
        next = value.toMap().value(QStringLiteral("image")).value<QImage>();
    }
    // Rows share their pixels: the same buffer is the same picture.
    if (next.cacheKey() == image_.cacheKey()) return;
    image_ = next;
    Q_EMIT image_changed();
    update();
}

QRectF ThumbnailImage::fitted() const {
    if (image_.isNull() || width() <= 0 || height() <= 0) return {};
    // A 200 × 100 image in a 100 × 100 item gets scale 0.5 and is drawn 100 × 50 at (0, 25).
    const qreal scale = std::min(width() / image_.width(), height() / image_.height());
    const qreal w = image_.width() * scale, h = image_.height() * scale;
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

qreal ThumbnailImage::painted_width() const { return fitted().width(); }
qreal ThumbnailImage::painted_height() const { return fitted().height(); }

void ThumbnailImage::paint(QPainter* painter) {
    if (image_.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(fitted(), image_);
}

}  // namespace vantrel::ui
