/*
 * Draws one image over a Qt Quick item through a scene graph node. The image comes from set_image
 * or, with a model, from a map field of one row, which reload reads again when the model, row or
 * field changes; both ways end in set_image. Setters only store state and request an update;
 * updatePaintNode then does the scene graph work while the GUI thread waits.
 */
#include "app/ui/export/export_photo_picture.hpp"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace vantrel::ui::export_ {

// Without this flag the scene graph never calls updatePaintNode.
ExportPhotoPicture::ExportPhotoPicture(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void ExportPhotoPicture::set_image(const QImage& image) {
    // The same pixel buffer is the same picture.
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    // Stays set until the next updatePaintNode, so several images set between two frames cost one
    // texture.
    image_dirty_ = true;
    Q_EMIT image_changed();
    update();
}

void ExportPhotoPicture::set_rows(QAbstractItemModel* rows) {
    if (rows == rows_) return;
    // Otherwise a replaced model that still lives would go on triggering reloads.
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    rows_ = rows;
    if (rows_) {
        connections_ << connect(rows_, &QAbstractItemModel::dataChanged, this,
                                [this](const QModelIndex& from, const QModelIndex& to) {
                                    // Both ends are inclusive: a change of rows 2 to 5 reloads row
                                    // 5 but not row 6.
                                    if (row_ >= from.row() && row_ <= to.row()) reload();
                                })
                     << connect(rows_, &QAbstractItemModel::modelReset, this, &ExportPhotoPicture::reload)
                     << connect(rows_, &QAbstractItemModel::rowsInserted, this, &ExportPhotoPicture::reload)
                     << connect(rows_, &QAbstractItemModel::rowsRemoved, this, &ExportPhotoPicture::reload);
    }
    Q_EMIT rows_changed();
    reload();
}

void ExportPhotoPicture::set_row(int row) {
    if (row == row_) return;
    row_ = row;
    Q_EMIT row_changed();
    reload();
}

void ExportPhotoPicture::set_field(const QString& field) {
    if (field == field_) return;
    field_ = field;
    Q_EMIT field_changed();
    reload();
}

void ExportPhotoPicture::reload() {
    // Without a model the current picture stays, so an image set directly survives a change of row
    // or field.
    if (!rows_) return;
    QImage next;
    // A row out of range, such as the initial -1, leaves the image null and so clears the picture.
    if (row_ >= 0 && row_ < rows_->rowCount()) {
        const QVariant value = rows_->data(rows_->index(row_, 0), Qt::DisplayRole);
        next = value.toMap().value(field_).value<QImage>();
    }
    set_image(next);
}

void ExportPhotoPicture::set_cover(bool cover) {
    if (cover == cover_) return;
    cover_ = cover;
    Q_EMIT cover_changed();
    update();
}

void ExportPhotoPicture::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size()) update();
}

QRectF ExportPhotoPicture::source_rect(QSizeF picture, QSizeF item, bool cover) {
    const QRectF whole(QPointF(0, 0), picture);
    if (!cover || picture.isEmpty() || item.isEmpty()) return whole;
    // The larger scale covers both sides: a 300 × 200 picture in a 100 × 100 item gives 0.5, so
    // 200 × 200 picture pixels show, starting at x 50.
    const double scale = std::max(item.width() / picture.width(), item.height() / picture.height());
    const QSizeF shown(item.width() / scale, item.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

QSGNode* ExportPhotoPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (image_.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node frees its texture when it gets a new one or is deleted.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, even if the image is unchanged since the last one was
        // deleted.
        image_dirty_ = true;
    }
    if (image_dirty_) {
        node->setTexture(window()->createTextureFromImage(image_));
        image_dirty_ = false;
    }
    node->setRect(QRectF(0, 0, width(), height()));
    node->setSourceRect(source_rect(QSizeF(image_.size()), size(), cover_));
    return node;
}

}  // namespace vantrel::ui::export_
