#pragma once
// Shows an engine texture in QML: the viewport, the histogram and the thumbnails use it.
// On the engine's own Vulkan device the item samples the texture where it lies (no copy);
// with Qt's software renderer (offscreen tests) it shows a read-back copy.
#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace vantrel::ui {

class EngineImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EngineImage(QQuickItem* parent = nullptr);
    ~EngineImage() override;

    // Shows an rgba8unorm texture with the sampled and copy-source usages, made on the device
    // the window draws with. Call on the UI thread after the engine's work on it is submitted.
    void show(const irisel::GpuContext& context, irisel::gpu::Texture texture);
    void clear();
    // The pixel size of the texture shown; none while the item is empty.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> shown_size() const {
        if (!texture_) return std::nullopt;
        return std::pair{texture_.width(), texture_.height()};
    }

    // The pixels the item shows under the software renderer (tests).
    const QImage& read_back() const { return image_; }

    // Whether a frame showing the last texture is recorded (or none will come): the engine may
    // then write the texture shown before it again, as no frame still to be submitted samples
    // that one, and its next work no longer goes ahead of that frame on the queue.
    bool caught_up() const;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // What the render thread knows of the item, written when the scene is synchronised.
    struct RenderSide {
        VkImage image = VK_NULL_HANDLE;
        bool sampled_this_frame = false;
    };

    void attach(QQuickWindow* window);
    void retire(irisel::gpu::Texture texture);
    static void record_layout_change(QQuickWindow& window, VkImage image, VkImageLayout from, VkImageLayout to);

    std::optional<irisel::GpuContext> context_;
    irisel::gpu::Texture texture_;
    QImage image_;
    bool changed_ = false;
    bool uses_vulkan_ = false;
    std::shared_ptr<RenderSide> render_ = std::make_shared<RenderSide>();
    std::uint64_t shown_ = 0;
    std::atomic<std::uint64_t> synced_{0};
    std::atomic<std::uint64_t> picked_at_{0};  // the sync that took the texture shown
    QPointer<class TextureKeeper> keeper_;
    std::chrono::steady_clock::time_point shown_at_;
    QPointer<QQuickWindow> window_;  // the window the item was last in
    QMetaObject::Connection before_, after_;
};

}  // namespace vantrel::ui
