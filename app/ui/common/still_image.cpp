/*
 * Draws one QImage through a scene-graph image node. The picture comes in through set_image,
 * either directly or from source_, whose setters and callback go through reload_from_model.
 * Setters store state and ask for an update; updatePaintNode later builds the texture and places
 * it. image_dirty_ links the two, so a resize or a change of mode moves the node without uploading
 * the picture again.
 */
#include "app/ui/common/still_image.hpp"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <memory>

namespace vantrel::ui {

StillImage::StillImage(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void StillImage::set_image(const QImage& image) {
    // Copies that share their pixels have the same cache key, so setting the same picture again
    // costs no upload and emits nothing.
    if (image.cacheKey() == image_.cacheKey() && image.size() == image_.size()) return;
    image_ = image;
    image_dirty_ = true;
    update();
    Q_EMIT image_changed();
}

void StillImage::set_model(QAbstractItemModel* model) {
    if (!source_.set_model(model)) return;
    Q_EMIT source_changed();
    reload_from_model();
}

void StillImage::set_row(int row) {
    if (!source_.set_row(row)) return;
    Q_EMIT source_changed();
    reload_from_model();
}

void StillImage::set_field(const QString& field) {
    if (!source_.set_field(field)) return;
    Q_EMIT source_changed();
    reload_from_model();
}

void StillImage::reload_from_model() {
    // Taking the model away leaves the last picture in place.
    if (source_.model()) set_image(source_.image());
}

void StillImage::set_cover(bool cover) {
    if (cover == cover_) return;
    cover_ = cover;
    update();
    Q_EMIT cover_changed();
}

void StillImage::set_stretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    update();
    Q_EMIT stretch_changed();
}

void StillImage::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size()) update();
}

StillImage::Placement StillImage::place(QSizeF item, QSize picture, bool cover, bool stretch) {
    if (item.isEmpty() || picture.isEmpty()) return {};
    const double pw = picture.width(), ph = picture.height();
    if (stretch) return {QRectF(QPointF(0, 0), item), QRectF(0, 0, pw, ph)};
    // An item of 200 by 100 and a picture of 400 by 100 give 0.5: drawn 200 by 50, with 25 free
    // above and below.
    const double fit = std::min(item.width() / pw, item.height() / ph);
    if (!cover) {
        const double w = pw * fit, h = ph * fit;
        return {QRectF((item.width() - w) / 2, (item.height() - h) / 2, w, h), QRectF(0, 0, pw, ph)};
    }
    // The same sizes give 1 here, so the middle 200 by 100 of the picture shows, from x 100.
    const double fill = std::max(item.width() / pw, item.height() / ph);
    const double sw = item.width() / fill, sh = item.height() / fill;
    return {QRectF(QPointF(0, 0), item), QRectF((pw - sw) / 2, (ph - sh) / 2, sw, sh)};
}

namespace {

// The node owns its texture, made again only when the picture changes.
struct StillNode : QSGNode {
    QSGImageNode* image = nullptr;
    std::unique_ptr<QSGTexture> texture;
};

}  // namespace

QSGNode* StillImage::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<StillNode*>(old);
    const Placement at = place(size(), image_.size(), cover_, stretch_);
    if (image_.isNull() || at.target.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new StillNode;
        node->image = window()->createImageNode();
        // StillNode's unique_ptr owns the texture; if the image node owned it too, it would be
        // deleted twice.
        node->image->setOwnsTexture(false);
        node->image->setFiltering(QSGTexture::Linear);
        node->appendChildNode(node->image);
        // A fresh node has no texture, even if the picture was uploaded for an earlier node.
        image_dirty_ = true;
    }
    if (image_dirty_ || !node->texture) {
        node->texture.reset(window()->createTextureFromImage(image_));
        // image_dirty_ stays set here, so the next update tries again.
        if (!node->texture) {
            delete node;
            return nullptr;
        }
        node->image->setTexture(node->texture.get());
        image_dirty_ = false;
    }
    node->image->setRect(at.target);
    node->image->setSourceRect(at.source);
    return node;
}

}  // namespace vantrel::ui
