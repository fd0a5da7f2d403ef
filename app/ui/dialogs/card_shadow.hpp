#pragma once
// The soft shadow under a dialog card. Qt 6.4 Quick has no shadow effect that draws on every
// scene-graph backend, so the shadow is made on the CPU: the card's rounded rectangle, blurred,
// in one colour, at half resolution and stretched by the GPU. The item stands `blur` px outside
// the card on every side (its host places it so); the card's rectangle is the item inset by `blur`.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::dialogs {

class CardShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    Q_PROPERTY(double radius READ radius WRITE set_radius NOTIFY radius_changed)
    Q_PROPERTY(double blur READ blur WRITE set_blur NOTIFY blur_changed)

public:
    explicit CardShadow(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void set_color(const QColor& color);
    double radius() const { return radius_; }
    void set_radius(double radius);
    double blur() const { return blur_; }
    void set_blur(double blur);

    // The shadow of a `width` x `height` rounded rectangle, `blur` px of fall-off around it, as an
    // image (width + 2 blur) x (height + 2 blur) at `scale` pixels per logical pixel.
    static QImage render(double width, double height, double radius, double blur, const QColor& color,
                         double scale);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

Q_SIGNALS:
    void color_changed();
    void radius_changed();
    void blur_changed();

private:
    QColor color_{0, 0, 0, 0x90};
    double radius_ = 12;
    double blur_ = 30;
    // The shadow for the item's size is made again when the size or a property changes.
    bool stale_ = true;
};

}  // namespace vantrel::ui::dialogs
