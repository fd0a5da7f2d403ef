#pragma once
// One picture the logic hands over as an image (an export preview, a rendered watermark),
// drawn inside the item or covering it, centred. Pictures from a row model go through the
// library's ThumbnailPicture instead.
#include "app/ui/common/row_image.hpp"

#include <QAbstractItemModel>
#include <QImage>
#include <QVariant>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class StillImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A QImage; anything else (undefined while a row has no picture) shows nothing.
    Q_PROPERTY(QVariant image READ image_value WRITE set_image_value NOTIFY image_changed)
    // False: as large as fits without cropping; true: fills the item, the overflow cut off.
    Q_PROPERTY(bool cover READ cover WRITE set_cover NOTIFY cover_changed)
    // True: stretched to the item's shape (a strip of colours), ignoring `cover`.
    Q_PROPERTY(bool stretch READ stretch WRITE set_stretch NOTIFY stretch_changed)
    // Or the picture in `field` of one row of a row model, read on the C++ side: a picture in a
    // row's script copy is let go of once the expression that made it is done.
    Q_PROPERTY(QAbstractItemModel* model READ model WRITE set_model NOTIFY source_changed)
    Q_PROPERTY(int row READ row WRITE set_row NOTIFY source_changed)
    Q_PROPERTY(QString field READ field WRITE set_field NOTIFY source_changed)
    Q_PROPERTY(int natural_width READ natural_width NOTIFY image_changed)
    Q_PROPERTY(int natural_height READ natural_height NOTIFY image_changed)

public:
    explicit StillImage(QQuickItem* parent = nullptr);

    const QImage& image() const { return image_; }
    void set_image(const QImage& image);
    QVariant image_value() const { return image_.isNull() ? QVariant() : QVariant(image_); }
    void set_image_value(const QVariant& value) {
        if (source_.model()) return;  // the row model's picture holds
        set_image(value.metaType() == QMetaType::fromType<QImage>() ? value.value<QImage>() : QImage());
    }
    // Where the picture is drawn in the item.
    Q_INVOKABLE QRectF drawn_rect() const { return place(size(), image_.size(), cover_, stretch_).target; }
    bool cover() const { return cover_; }
    void set_cover(bool cover);
    bool stretch() const { return stretch_; }
    void set_stretch(bool stretch);
    QAbstractItemModel* model() const { return source_.model(); }
    void set_model(QAbstractItemModel* model);
    int row() const { return source_.row(); }
    void set_row(int row);
    QString field() const { return source_.field(); }
    void set_field(const QString& field);
    int natural_width() const { return image_.width(); }
    int natural_height() const { return image_.height(); }

    // Where the picture lands in an item of that size: the drawn rectangle and the part of the
    // picture (in its own pixels) that shows.
    struct Placement {
        QRectF target;
        QRectF source;
    };
    static Placement place(QSizeF item, QSize picture, bool cover, bool stretch = false);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

Q_SIGNALS:
    void image_changed();
    void cover_changed();
    void stretch_changed();
    void source_changed();

private:
    QImage image_;
    bool cover_ = false;
    bool stretch_ = false;
    bool image_dirty_ = false;
    void reload_from_model();
    RowImage source_{this, [this] { reload_from_model(); }};
};

}  // namespace vantrel::ui
