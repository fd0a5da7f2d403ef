#pragma once
// A photo cell's picture: the "image" field of one row of a row model, drawn as large as the item
// allows without cropping, centred, from the window's shared thumbnail textures. The picture is
// read on the C++ side and follows the row's changes: QML's script values let go of images
// (scarce resources) once an expression is done, so an image can't travel through a row's script
// copy.
#include "app/ui/common/row_image.hpp"

#include <QAbstractItemModel>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::library {

class ThumbnailTextures;

class ThumbnailPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* model READ model WRITE set_model NOTIFY model_changed)
    Q_PROPERTY(int row READ row WRITE set_row NOTIFY row_changed)
    // The picture's size in pixels (0 × 0 without one).
    Q_PROPERTY(int natural_width READ natural_width NOTIFY image_changed)
    Q_PROPERTY(int natural_height READ natural_height NOTIFY image_changed)

public:
    explicit ThumbnailPicture(QQuickItem* parent = nullptr);

    QAbstractItemModel* model() const { return source_.model(); }
    void set_model(QAbstractItemModel* model);
    int row() const { return source_.row(); }
    void set_row(int row);
    const QImage& image() const { return image_; }
    int natural_width() const { return image_.width(); }
    int natural_height() const { return image_.height(); }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

Q_SIGNALS:
    void model_changed();
    void row_changed();
    void image_changed();

private:
    void reload();

    QImage image_;
    RowImage source_{this, [this] { reload(); }};
    // The window's textures, taken when the item enters a window (UI thread) for the scene graph
    // to use.
    QPointer<ThumbnailTextures> textures_;
};

}  // namespace vantrel::ui::library
