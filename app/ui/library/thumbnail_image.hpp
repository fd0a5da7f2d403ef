#pragma once
// A grid cell's thumbnail: the image of one row of a row model (its "image" field), fitted into
// the item, centred, aspect kept. It reads the picture in C++ and follows the row's changes, since
// pictures don't pass through QML's script values.
#include <QAbstractItemModel>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui {

class ThumbnailImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* model READ model WRITE set_model NOTIFY model_changed)
    Q_PROPERTY(int row READ row WRITE set_row NOTIFY row_changed)
    // The fitted picture's size inside the item (0 without an image).
    Q_PROPERTY(qreal painted_width READ painted_width NOTIFY image_changed)
    Q_PROPERTY(qreal painted_height READ painted_height NOTIFY image_changed)

public:
    explicit ThumbnailImage(QQuickItem* parent = nullptr);

    QAbstractItemModel* model() const { return model_; }
    void set_model(QAbstractItemModel* model);
    int row() const { return row_; }
    void set_row(int row);
    const QImage& image() const { return image_; }
    qreal painted_width() const;
    qreal painted_height() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void model_changed();
    void row_changed();
    void image_changed();

private:
    void reload();
    QRectF fitted() const;
    QPointer<QAbstractItemModel> model_;
    int row_ = -1;
    QImage image_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace vantrel::ui
