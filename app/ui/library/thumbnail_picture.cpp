/*
 * Draws a model row's picture as a scene graph node with a shared texture. Changes of model or row
 * go through source_ to reload, which keeps the new image and schedules an update; updatePaintNode
 * then brings the node in line with the image and the item's size.
 */
#include "app/ui/library/thumbnail_picture.hpp"

#include "app/ui/library/thumbnail_fit.hpp"
#include "app/ui/library/thumbnail_textures.hpp"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <memory>

namespace vantrel::ui::library {

namespace {

// Holds its texture for as long as it draws it: the last node to let go frees it.
class PictureNode : public QSGTransformNode {
public:
    std::shared_ptr<QSGTexture> texture;
    // The cacheKey of the image the texture was made from.
    qint64 key = 0;
    QSGImageNode* image = nullptr;
};

}  // namespace

// Without this flag the scene graph never calls updatePaintNode.
ThumbnailPicture::ThumbnailPicture(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void ThumbnailPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    // The window is null when the item leaves its scene, and the textures are dropped with it.
    if (change == ItemSceneChange) textures_ = value.window ? ThumbnailTextures::of(*value.window) : nullptr;
    QQuickItem::itemChange(change, value);
}

void ThumbnailPicture::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // The node's rectangle is in item coordinates, so a mere move needs no new one.
    if (now.size() != before.size()) update();
}

void ThumbnailPicture::set_model(QAbstractItemModel* model) {
    if (!source_.set_model(model)) return;
    Q_EMIT model_changed();
    reload();
}

void ThumbnailPicture::set_row(int row) {
    if (!source_.set_row(row)) return;
    Q_EMIT row_changed();
    reload();
}

void ThumbnailPicture::reload() {
    const QImage next = source_.image();
    // Rows share their pixels: the same buffer is the same picture.
    if (next.cacheKey() == image_.cacheKey()) return;
    image_ = next;
    Q_EMIT image_changed();
    update();
}

// Qt calls this on the render thread while the UI thread waits, so the item's members can be read
// here. The returned node replaces the old one, and null means nothing is drawn.
QSGNode* ThumbnailPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PictureNode*>(old);
    if (image_.isNull() || width() <= 0 || height() <= 0 || !textures_ || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode;
        node->image = window()->createImageNode();
        // The shared pointer in PictureNode owns the texture; the image node must not delete it as
        // well.
        node->image->setOwnsTexture(false);
        node->image->setFiltering(QSGTexture::Linear);
        node->appendChildNode(node->image);
    }
    // A resize alone keeps the texture and only moves on to the new rectangle.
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
