#include "app/ui/common/engine_image.hpp"

#include "engine/readback/readback.hpp"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGRendererInterface>
#include <QSGTexture>

namespace vantrel::ui {
namespace {

// Frames Qt may still have in flight that sample a replaced texture.
constexpr int kFramesInFlight = 3;

}  // namespace

EngineImage::EngineImage(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

EngineImage::~EngineImage() { attach(nullptr); }

void EngineImage::show(const irisel::GpuContext& context, irisel::gpu::Texture texture) {
    // Qt wraps native images as RGBA8 only; the display pass writes them so.
    if (texture.format() != irisel::gpu::TextureFormat::rgba8unorm)
        qFatal("EngineImage was handed the texture \"%s\", which isn't rgba8unorm", texture.label().c_str());
    context_ = context;
    uses_vulkan_ = QQuickWindow::graphicsApi() == QSGRendererInterface::Vulkan;
    if (texture_ && texture_ != texture) retired_.emplace_back(texture_, kFramesInFlight);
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
    changed_ = true;
    update();
}

void EngineImage::clear() {
    if (texture_) retired_.emplace_back(texture_, kFramesInFlight);
    texture_ = {};
    image_ = QImage();
    changed_ = true;
    update();
}

void EngineImage::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) attach(value.window);
    QQuickItem::itemChange(change, value);
}

void EngineImage::attach(QQuickWindow* window) {
    disconnect(before_);
    disconnect(after_);
    disconnect(swapped_);
    if (!window) return;
    // The basic render loop renders on this thread, so direct connections stay on it.
    before_ = connect(window, &QQuickWindow::beforeRendering, this, &EngineImage::before_rendering,
                      Qt::DirectConnection);
    after_ = connect(window, &QQuickWindow::afterRendering, this, &EngineImage::after_rendering,
                     Qt::DirectConnection);
    swapped_ = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        for (auto& entry : retired_) --entry.second;
        while (!retired_.empty() && retired_.front().second <= 0) retired_.pop_front();
    });
}

// Our GPU layer keeps every image in the general layout; Qt samples in the shader-read layout.
// The image is moved there before Qt's pass (after the engine's writes) and back after it, and
// Qt is told it lies in the shader-read layout, so that neither side's bookkeeping goes wrong.
void EngineImage::before_rendering() {
    if (!uses_vulkan_ || !texture_ || !isVisible()) return;
    record_layout_change(VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    sampled_this_frame_ = true;
}

void EngineImage::after_rendering() {
    if (!sampled_this_frame_) return;
    sampled_this_frame_ = false;
    record_layout_change(VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_GENERAL);
}

void EngineImage::record_layout_change(VkImageLayout from, VkImageLayout to) {
    QQuickWindow* w = window();
    if (!w) return;
    QSGRendererInterface* rif = w->rendererInterface();
    auto* cb = static_cast<VkCommandBuffer*>(rif->getResource(w, QSGRendererInterface::CommandListResource));
    if (!cb || !*cb) return;
    const bool to_read = to == VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    barrier.srcAccessMask = to_read ? VK_ACCESS_MEMORY_WRITE_BIT : VK_ACCESS_SHADER_READ_BIT;
    barrier.dstAccessMask = to_read ? VK_ACCESS_SHADER_READ_BIT : (VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT);
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = texture_.raw();
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    w->beginExternalCommands();
    vkCmdPipelineBarrier(*cb, to_read ? VK_PIPELINE_STAGE_ALL_COMMANDS_BIT : VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                         to_read ? VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT : VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0,
                         nullptr, 0, nullptr, 1, &barrier);
    w->endExternalCommands();
}

QSGNode* EngineImage::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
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
