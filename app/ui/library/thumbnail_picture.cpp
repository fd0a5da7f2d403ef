#include "app/ui/library/thumbnail_picture.hpp"

#include "app/ui/library/thumbnail_fit.hpp"
#include "app/ui/library/thumbnail_textures.hpp"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QVariantMap>

#include <memory>

namespace vantrel::ui::library {

namespace {

// Holds its texture for as long as it draws it: the last node to let go frees it.
class PictureNode : public QSGTransformNode {
public:
    std::shared_ptr<QSGTexture> texture;
    qint64 key = 0;
    QSGImageNode* image = nullptr;
};

}  // namespace

ThumbnailPicture::ThumbnailPicture(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void ThumbnailPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) textures_ = value.window ? ThumbnailTextures::of(*value.window) : nullptr;
    QQuickItem::itemChange(change, value);
}

void ThumbnailPicture::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size()) update();
}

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

QSGNode* ThumbnailPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PictureNode*>(old);
    if (image_.isNull() || width() <= 0 || height() <= 0 || !textures_ || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode;
        node->image = window()->createImageNode();
        node->image->setOwnsTexture(false);
        node->image->setFiltering(QSGTexture::Linear);
        node->appendChildNode(node->image);
    }
    if (!node->texture || node->key != image_.cacheKey()) {
        node->texture = textures_->texture(image_);
        node->key = image_.cacheKey();
        if (!node->texture) {
            delete node;
            return nullptr;
        }
        node->image->setTexture(node->texture.get());
    }
    const ThumbnailFit f = fit_thumbnail(width(), height(), 0, image_.width(), image_.height());
    node->image->setRect(QRectF(f.x, f.y, f.scale * image_.width(), f.scale * image_.height()));
    return node;
}

}  // namespace vantrel::ui::library
