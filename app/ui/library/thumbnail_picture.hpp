#pragma once
// A photo cell's picture: the row's thumbnail drawn as large as the item allows without cropping,
// centred. The row hands the image over as it is; the natural size tells the cell where the
// picture landed.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::library {

class ThumbnailPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)
    // The picture's size in pixels (0 × 0 without one).
    Q_PROPERTY(int natural_width READ natural_width NOTIFY image_changed)
    Q_PROPERTY(int natural_height READ natural_height NOTIFY image_changed)

public:
    explicit ThumbnailPicture(QQuickItem* parent = nullptr);

    const QImage& image() const { return image_; }
    void set_image(const QImage& image);
    int natural_width() const { return image_.width(); }
    int natural_height() const { return image_.height(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void image_changed();

private:
    QImage image_;
};

}  // namespace vantrel::ui::library
