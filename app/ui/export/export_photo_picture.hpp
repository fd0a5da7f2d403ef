#pragma once
// A picture held as an image member (the export preview, the rendered watermark) or in a field
// of a row model's row (a tile's thumbnail), drawn over the whole item: cropped to cover it, or
// stretched to fill it. A row's picture is read on the C++ side and follows the row's changes:
// QML's script values let go of images once an expression is done, so an image can't stay in a
// row's script copy.
#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::export_ {

class ExportPhotoPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Anything that is not an image (undefined, null) is no picture.
    Q_PROPERTY(QVariant image READ image_value WRITE set_image_value NOTIFY image_changed)
    // With a model: the picture is field `field` of row `row`.
    Q_PROPERTY(QAbstractItemModel* rows READ rows WRITE set_rows NOTIFY rows_changed)
    Q_PROPERTY(int row READ row WRITE set_row NOTIFY row_changed)
    Q_PROPERTY(QString field READ field WRITE set_field NOTIFY field_changed)
    // True: the picture keeps its shape and is cut to the item's; false: it is stretched.
    Q_PROPERTY(bool cover READ cover WRITE set_cover NOTIFY cover_changed)
    // The picture's size in pixels (0 × 0 without one).
    Q_PROPERTY(int natural_width READ natural_width NOTIFY image_changed)
    Q_PROPERTY(int natural_height READ natural_height NOTIFY image_changed)

public:
    explicit ExportPhotoPicture(QQuickItem* parent = nullptr);

    const QImage& image() const { return image_; }
    void set_image(const QImage& image);
    QVariant image_value() const { return QVariant::fromValue(image_); }
    void set_image_value(const QVariant& value) { set_image(value.value<QImage>()); }
    QAbstractItemModel* rows() const { return rows_; }
    void set_rows(QAbstractItemModel* rows);
    int row() const { return row_; }
    void set_row(int row);
    QString field() const { return field_; }
    void set_field(const QString& field);
    bool cover() const { return cover_; }
    void set_cover(bool cover);
    int natural_width() const { return image_.width(); }
    int natural_height() const { return image_.height(); }

    // The part of the picture shown in an item of that size, in picture pixels.
    static QRectF source_rect(QSizeF picture, QSizeF item, bool cover);

Q_SIGNALS:
    void image_changed();
    void cover_changed();
    void rows_changed();
    void row_changed();
    void field_changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    void reload();

    QImage image_;
    QPointer<QAbstractItemModel> rows_;
    int row_ = -1;
    QString field_;
    QList<QMetaObject::Connection> connections_;
    bool cover_ = true;
    bool image_dirty_ = false;
};

}  // namespace vantrel::ui::export_
