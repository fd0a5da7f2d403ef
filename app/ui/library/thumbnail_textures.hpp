#pragma once
// Thumbnail textures shared within one window: every cell that shows a picture draws the one
// texture made for it, which goes with the last node drawing it, so only the pictures on screen
// (and the cells kept around them) hold textures.
#include <QImage>
#include <QObject>

#include <cstddef>
#include <memory>
#include <unordered_map>

class QQuickWindow;
class QSGTexture;

namespace vantrel::ui::library {

class ThumbnailTextures : public QObject {
public:
    // The window's cache, made on first use as the window's child. UI thread.
    static ThumbnailTextures* of(QQuickWindow& window);

    // The texture of that picture (one per pixel buffer: a new thumbnail is a new texture).
    // Scene-graph thread, while the UI thread waits.
    std::shared_ptr<QSGTexture> texture(const QImage& image);
    // Textures alive now.
    std::size_t live();

private:
    explicit ThumbnailTextures(QQuickWindow& window);

    QQuickWindow& window_;
    std::unordered_map<qint64, std::weak_ptr<QSGTexture>> textures_;
};

}  // namespace vantrel::ui::library
