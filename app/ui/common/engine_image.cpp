#include "app/ui/common/engine_image.hpp"

#include "app/ui/common/texture_keeper.hpp"
#include "engine/readback/readback.hpp"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGRendererInterface>
#include <QSGTexture>

namespace vantrel::ui {
namespace {

// A texture shown that no frame picked up within this time won't be: the window isn't drawing.
constexpr std::chrono::milliseconds kPickUpLimit{250};

}  // namespace

EngineImage::EngineImage(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

EngineImage::~EngineImage() {
    retire(std::move(texture_));
    attach(nullptr);
}

void EngineImage::show(const irisel::GpuContext& context, irisel::gpu::Texture texture) {
    // Qt wraps native images as RGBA8 only; the display pass writes them so.
    if (texture.format() != irisel::gpu::TextureFormat::rgba8unorm)
        qFatal("EngineImage was handed the texture \"%s\", which isn't rgba8unorm", texture.label().c_str());
    context_ = context;
    uses_vulkan_ = QQuickWindow::graphicsApi() == QSGRendererInterface::Vulkan;
    if (texture_ && texture_ != texture) retire(std::move(texture_));
    texture_ = std::move(texture);
    // Uploads the engine has only queued (a preview handed over as it was written) go to the
    // queue now: Qt's frame, submitted on the same queue, samples the image after them.
    if (uses_vulkan_) context.queue.submit(std::span<const irisel::gpu::CommandBuffer>());
    if (!uses_vulkan_) {
        // Qt's software renderer can't sample a Vulkan image: bring the pixels back.
        auto pixels = irisel::readback::copy_texture_to_buffer(*context_, texture_);
        if (pixels) {
            QImage copy(reinterpret_cast<const uchar*>(pixels->samples.data()), static_cast<int>(pixels->width),
                        static_cast<int>(pixels->height), static_cast<qsizetype>(pixels->width) * 4,
                        QImage::Format_RGBA8888);
            image_ = copy.copy();
        } else {
            image_ = QImage();
        }
    }
    ++shown_;
    shown_at_ = std::chrono::steady_clock::now();
    changed_ = true;
    update();
}

void EngineImage::clear() {
    retire(std::move(texture_));
    texture_ = {};
    image_ = QImage();
    ++shown_;
    shown_at_ = std::chrono::steady_clock::now();
    changed_ = true;
    update();
}

bool EngineImage::caught_up() const {
    if (!uses_vulkan_ || !isVisible()) return true;
    const QQuickWindow* w = window();
    if (!w || !w->isExposed() || !keeper_) return true;
    if (synced_.load(std::memory_order_acquire) == shown_ && keeper_->last_rendered() >= picked_at_.load()) return true;
    return std::chrono::steady_clock::now() - shown_at_ > kPickUpLimit;
}

void EngineImage::retire(irisel::gpu::Texture texture) {
    if (!texture) return;
    // Frames already synchronised may still sample it.
    if (window_) TextureKeeper::of(*window_).keep(std::move(texture));
}

void EngineImage::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) attach(value.window);
    QQuickItem::itemChange(change, value);
}

void EngineImage::attach(QQuickWindow* window) {
    disconnect(before_);
    disconnect(after_);
    if (window_ && window_ != window && texture_) TextureKeeper::of(*window_).keep(texture_);
    // The item's render side is new for each window: frames of the old one may still read theirs.
    render_ = std::make_shared<RenderSide>();
    window_ = window;
    keeper_ = window ? &TextureKeeper::of(*window) : nullptr;
    if (!window) return;
    // Both run on the thread that renders (Qt's render thread with the threaded loop) and see
    // only what the last sync handed over; the connection keeps that alive while a call runs.
    before_ = connect(
        window, &QQuickWindow::beforeRendering, window,
        [window, side = render_] {
            if (!side->image) return;
            record_layout_change(*window, side->image, VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
            side->sampled_this_frame = true;
        },
        Qt::DirectConnection);
    after_ = connect(
        window, &QQuickWindow::afterRendering, window,
        [window, side = render_] {
            if (!std::exchange(side->sampled_this_frame, false)) return;
            record_layout_change(*window, side->image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_GENERAL);
        },
        Qt::DirectConnection);
}

// Our GPU layer keeps every image in the general layout; Qt samples in the shader-read layout.
// The image is moved there before Qt's pass (after the engine's writes) and back after it, and
// Qt is told it lies in the shader-read layout, so that neither side's bookkeeping goes wrong.
void EngineImage::record_layout_change(QQuickWindow& window, VkImage image, VkImageLayout from, VkImageLayout to) {
    QSGRendererInterface* rif = window.rendererInterface();
    auto* cb = static_cast<VkCommandBuffer*>(rif->getResource(&window, QSGRendererInterface::CommandListResource));
    if (!cb || !*cb) return;
    const bool to_read = to == VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    barrier.srcAccessMask = to_read ? VK_ACCESS_MEMORY_WRITE_BIT : VK_ACCESS_SHADER_READ_BIT;
    barrier.dstAccessMask = to_read ? VK_ACCESS_SHADER_READ_BIT : (VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT);
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    window.beginExternalCommands();
    vkCmdPipelineBarrier(*cb, to_read ? VK_PIPELINE_STAGE_ALL_COMMANDS_BIT : VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                         to_read ? VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT : VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0,
                         nullptr, 0, nullptr, 1, &barrier);
    window.endExternalCommands();
}

// Runs while the scene is synchronised: the UI thread waits meanwhile.
QSGNode* EngineImage::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // The frame being prepared is the keeper's next sync.
    if (keeper_) picked_at_.store(keeper_->syncs() + 1, std::memory_order_relaxed);
    synced_.store(shown_, std::memory_order_release);
    // Not only while visible: an item shown again draws its node without a new sync.
    render_->image = uses_vulkan_ && texture_ ? texture_.raw() : VK_NULL_HANDLE;
    auto* node = static_cast<QSGSimpleTextureNode*>(old);
    const bool empty = uses_vulkan_ ? !texture_ : image_.isNull();
    if (empty) {
        delete node;
        changed_ = false;
        return nullptr;
    }
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        changed_ = true;
    }
    if (changed_) {
        QSGTexture* texture = nullptr;
        if (uses_vulkan_) {
            const QSize size(static_cast<int>(texture_.width()), static_cast<int>(texture_.height()));
            texture = QNativeInterface::QSGVulkanTexture::fromNative(
                texture_.raw(), VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, window(), size,
                QQuickWindow::TextureHasAlphaChannel);  // the canvas shows through outside the photo
        } else {
            texture = window()->createTextureFromImage(image_);
        }
        node->setTexture(texture);
        changed_ = false;
    }
    node->setRect(boundingRect());
    return node;
}

}  // namespace vantrel::ui
