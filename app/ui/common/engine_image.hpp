#pragma once
// Shows an engine texture in QML: the viewport, the histogram and the thumbnails use it.
// On the engine's own Vulkan device the item samples the texture where it lies (no copy);
// with Qt's software renderer (offscreen tests) it shows a read-back copy.
#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <deque>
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

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void attach(QQuickWindow* window);
    void before_rendering();
    void after_rendering();
    void record_layout_change(VkImageLayout from, VkImageLayout to);

    std::optional<irisel::GpuContext> context_;
    irisel::gpu::Texture texture_;
    // Textures replaced while frames that sample them may still be in flight, with the number
    // of frames each must still wait.
    std::deque<std::pair<irisel::gpu::Texture, int>> retired_;
    QImage image_;
    bool changed_ = false;
    bool uses_vulkan_ = false;
    bool sampled_this_frame_ = false;
    QMetaObject::Connection before_, after_, swapped_;
};

}  // namespace vantrel::ui
