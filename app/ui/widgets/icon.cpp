/*
 * Draws a tinted SVG glyph as a Qt Quick item: a source is parsed once into a cache shared by the
 * icons, and each paint renders the cached drawing into an image at the window's device pixels,
 * recolours it and draws it into the item's box. Setters given the current value return early,
 * without a signal or a repaint.
 */
#include "app/ui/widgets/icon.hpp"

#include <QFile>
#include <QHash>
#include <QAccessible>
#include <QPainter>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QQmlFile>
#include <QSvgRenderer>

#include <memory>

namespace vantrel::ui::widgets {

namespace {

// Parsed drawings by source, shared by every icon of the UI thread (a handful of glyphs).
std::shared_ptr<QSvgRenderer> drawing(const QUrl& source) {
    static QHash<QUrl, std::shared_ptr<QSvgRenderer>> cache;
    if (auto it = cache.constFind(source); it != cache.cend()) return *it;
    std::shared_ptr<QSvgRenderer> renderer;
    QFile file(QQmlFile::urlToLocalFileOrQrc(source));
    if (file.open(QIODevice::ReadOnly)) {
        auto parsed = std::make_shared<QSvgRenderer>(file.readAll());
        if (parsed->isValid()) renderer = std::move(parsed);
    }
    // A failed load is stored as null too, so an unreadable source isn't opened again, and a file
    // changed later isn't reread.
    cache.insert(source, renderer);
    return renderer;
}

}  // namespace

Icon::Icon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(16, 16);
    setAntialiasing(true);
}

void Icon::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // Exposed as an image without a label.
    if (QQmlContext* context = qmlContext(this)) {
        // The attached property is resolved through the context's imports, so an icon created
        // without a context gets no role.
        QQmlProperty(this, QStringLiteral("Accessible.role"), context).write(QAccessible::Graphic);
    }
}

void Icon::set_source(const QUrl& source) {
    if (source == source_) return;
    source_ = source;
    // Set before the signal, which also announces `loaded`.
    loaded_ = !source.isEmpty() && drawing(source) != nullptr;
    emit source_changed();
    update();
}

void Icon::set_color(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit color_changed();
    update();
}

QImage Icon::render(const QUrl& source, QSize size, const QColor& tint) {
    if (source.isEmpty() || size.isEmpty()) return {};
    const auto renderer = drawing(source);
    if (!renderer) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    // Keep the coverage, replace the colour: the tint's alpha multiplies the coverage.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // Half coverage under a tint of alpha 0.5 leaves 0.25.
    p.fillRect(image.rect(), tint);
    return image;
}

void Icon::paint(QPainter* painter) {
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 16 x 16 item at scale 2 gets a 32 x 32 image, drawn back into 16 x 16 units so that it
    // stays sharp.
    const QSize pixels(qRound(width() * scale), qRound(height() * scale));
    const QImage image = render(source_, pixels, color_);
    if (image.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}

}  // namespace vantrel::ui::widgets
