/*
 * Counts the window's frames on the render thread and lets textures go on the keeper's own thread.
 * Each kept texture carries the sync count of its arrival, so kept_ is in rising order and
 * release_done need only look at the front.
 */
#include "app/ui/common/texture_keeper.hpp"

#include <QQuickWindow>

namespace vantrel::ui {

TextureKeeper& TextureKeeper::of(QQuickWindow& window) {
    if (auto* keeper = window.findChild<TextureKeeper*>(QString(), Qt::FindDirectChildrenOnly)) return *keeper;
    return *new TextureKeeper(window);
}

TextureKeeper::TextureKeeper(QQuickWindow& window) : QObject(&window) {
    // The render thread's signals count on that thread; the releases run on this one.
    connect(&window, &QQuickWindow::afterSynchronizing, this,
            [this] { frame_sync_ = syncs_.fetch_add(1, std::memory_order_acq_rel) + 1; }, Qt::DirectConnection);
    connect(&window, &QQuickWindow::afterRendering, this,
            [this] { last_rendered_.store(frame_sync_, std::memory_order_release); }, Qt::DirectConnection);
    connect(&window, &QQuickWindow::afterFrameEnd, this,
            [this] {
                // Moved on before last_ended_ is overwritten: once frames 7 and 8 have ended, this
                // holds 7.
                before_last_ended_.store(last_ended_.load(std::memory_order_relaxed), std::memory_order_release);
                last_ended_.store(frame_sync_, std::memory_order_release);
            },
            Qt::DirectConnection);
    // Queued, so that kept_ is not touched from the render thread.
    connect(&window, &QQuickWindow::frameSwapped, this, &TextureKeeper::release_done, Qt::QueuedConnection);
}

void TextureKeeper::keep(irisel::gpu::Texture texture) {
    if (!texture) return;
    kept_.emplace_back(std::move(texture), syncs());
    release_done();
}

void TextureKeeper::release_done() {
    // A texture kept at count 5 goes when this reaches 6, that is, once frames 6 and 7 have ended.
    const std::uint64_t past = before_last_ended_.load(std::memory_order_acquire);
    while (!kept_.empty() && kept_.front().second < past) kept_.pop_front();
}

}  // namespace vantrel::ui
