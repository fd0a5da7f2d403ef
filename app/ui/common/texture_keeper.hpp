#pragma once
// Keeps the engine textures a window stopped showing until no frame of the window can still use
// them. Qt renders on a thread of its own: a frame synchronised before a texture was replaced
// may still be recorded, submitted or run on the GPU after it. A texture goes once two frames
// synchronised after its replacement have ended (Qt keeps at most two frames in flight).
#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

#include "engine/gpu/gpu.hpp"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <deque>
#include <utility>

class QQuickWindow;

namespace vantrel::ui {

class TextureKeeper : public QObject {
    Q_OBJECT

public:
    // The window's keeper, made on first use; lives as long as the window.
    static TextureKeeper& of(QQuickWindow& window);

    // Keeps the texture until the window's frames are past it.
    void keep(irisel::gpu::Texture texture);
    // How many times the window's scene was synchronised for a frame so far.
    std::uint64_t syncs() const { return syncs_.load(std::memory_order_acquire); }
    // The sync count of the last frame whose commands are recorded (Qt submits them next).
    std::uint64_t last_rendered() const { return last_rendered_.load(std::memory_order_acquire); }
    std::size_t kept() const { return kept_.size(); }

private:
    explicit TextureKeeper(QQuickWindow& window);
    void release_done();

    std::deque<std::pair<irisel::gpu::Texture, std::uint64_t>> kept_;  // with the syncs when kept
    // Written on the render thread: the sync count, that of the frame being drawn, that of the
    // last frame recorded and those of the last two frames that ended.
    std::atomic<std::uint64_t> syncs_{0};
    std::uint64_t frame_sync_ = 0;
    std::atomic<std::uint64_t> last_rendered_{0}, last_ended_{0}, before_last_ended_{0};
};

}  // namespace vantrel::ui
