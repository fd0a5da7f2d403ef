/*
 * Keeps one texture per distinct image for a window, so items showing the same pixels share it.
 * The map holds weak references only: a texture lives as long as some caller keeps the pointer it
 * was given.
 */
#include "app/ui/library/thumbnail_textures.hpp"

#include <QQuickWindow>
#include <QSGTexture>

#include <iterator>

namespace vantrel::ui::library {
namespace {

constexpr const char* kName = "vantrel_thumbnail_textures";

}  // namespace

// As a child of the window, the object is found again by name and destroyed along with it.
ThumbnailTextures::ThumbnailTextures(QQuickWindow& window) : QObject(&window), window_(window) {
    setObjectName(QString::fromLatin1(kName));
}

ThumbnailTextures* ThumbnailTextures::of(QQuickWindow& window) {
    if (auto* held = window.findChild<ThumbnailTextures*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly)) return held;
    return new ThumbnailTextures(window);
}

std::shared_ptr<QSGTexture> ThumbnailTextures::texture(const QImage& image) {
    const qint64 key = image.cacheKey();
    // For a new key this lookup inserts an empty entry, which the sweep below spares because it is
    // about to be filled.
    if (auto held = textures_[key].lock()) return held;
    // Gone textures leave their keys behind; they're swept as new ones come.
    for (auto it = textures_.begin(); it != textures_.end();) it = it->second.expired() && it->first != key ? textures_.erase(it) : std::next(it);
    std::shared_ptr<QSGTexture> made(window_.createTextureFromImage(image));
    if (!made) return nullptr;
    made->setFiltering(QSGTexture::Linear);
    textures_[key] = made;
    return made;
}

std::size_t ThumbnailTextures::live() {
    std::size_t count = 0;
    // Expired entries not yet swept are left out of the count.
    for (const auto& [key, texture] : textures_) count += !texture.expired();
    return count;
}

}  // namespace vantrel::ui::library
