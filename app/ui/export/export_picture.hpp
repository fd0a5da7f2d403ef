#pragma once
// A still picture handed over as an image (the export dialog's preview of the open photo),
// scaled to the item's whole area with rounded corners. Its host gives it the photo's proportions.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::export_ {

class ExportPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)
    Q_PROPERTY(double radius READ radius WRITE set_radius NOTIFY radius_changed)
    // The picture's size in pixels (0 × 0 without one).
    Q_PROPERTY(int natural_width READ natural_width NOTIFY image_changed)
    Q_PROPERTY(int natural_height READ natural_height NOTIFY image_changed)

public:
    explicit ExportPicture(QQuickItem* parent = nullptr);

    const QImage& image() const { return image_; }
    void set_image(const QImage& image);
    double radius() const { return radius_; }
    void set_radius(double radius);
    int natural_width() const { return image_.width(); }
    int natural_height() const { return image_.height(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void image_changed();
    void radius_changed();

private:
    QImage image_;
    double radius_ = 0;
};

}  // namespace vantrel::ui::export_
