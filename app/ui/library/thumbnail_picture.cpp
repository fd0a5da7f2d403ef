#include "app/ui/library/thumbnail_picture.hpp"

#include "app/ui/library/thumbnail_fit.hpp"

#include <QPainter>
#include <QVariantMap>

namespace vantrel::ui::library {

ThumbnailPicture::ThumbnailPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ThumbnailPicture::set_model(QAbstractItemModel* model) {
    if (model == model_) return;
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    model_ = model;
    if (model_) {
        connections_ << connect(model_, &QAbstractItemModel::dataChanged, this,
                                [this](const QModelIndex& from, const QModelIndex& to) {
                                    if (row_ >= from.row() && row_ <= to.row()) reload();
                                })
                     << connect(model_, &QAbstractItemModel::modelReset, this, &ThumbnailPicture::reload)
                     << connect(model_, &QAbstractItemModel::rowsInserted, this, &ThumbnailPicture::reload)
                     << connect(model_, &QAbstractItemModel::rowsRemoved, this, &ThumbnailPicture::reload);
    }
    Q_EMIT model_changed();
    reload();
}

void ThumbnailPicture::set_row(int row) {
    if (row == row_) return;
    row_ = row;
    Q_EMIT row_changed();
    reload();
}

void ThumbnailPicture::reload() {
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

void ThumbnailPicture::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const ThumbnailFit f = fit_thumbnail(width(), height(), 0, image_.width(), image_.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(f.x, f.y, f.scale * image_.width(), f.scale * image_.height()), image_);
}

}  // namespace vantrel::ui::library
