#pragma once
// A monochrome SVG glyph tinted with one colour: the drawing's coverage is kept and its colour
// replaced, and the tint's own alpha multiplies the coverage. Rendered on the CPU into an image,
// so it draws the same on every scene-graph backend. Without a source it draws nothing and still
// takes its 16 x 16 box.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::widgets {

class Icon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE set_source NOTIFY source_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    // Whether the source loaded as an SVG drawing (false without a source).
    Q_PROPERTY(bool loaded READ loaded NOTIFY source_changed)

public:
    explicit Icon(QQuickItem* parent = nullptr);

    QUrl source() const { return source_; }
    void set_source(const QUrl& source);
    QColor color() const { return color_; }
    void set_color(const QColor& color);
    bool loaded() const { return loaded_; }

    void paint(QPainter* painter) override;
    void componentComplete() override;

    // The tinted glyph at `size` device pixels: empty when the source is not a readable SVG.
    static QImage render(const QUrl& source, QSize size, const QColor& tint);

Q_SIGNALS:
    void source_changed();
    void color_changed();

private:
    QUrl source_;
    QColor color_{0xb6, 0xb3, 0xa8};
    bool loaded_ = false;
};

}  // namespace vantrel::ui::widgets
