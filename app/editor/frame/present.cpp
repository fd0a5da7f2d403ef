/*
 * Finds the window's engine images by object name and passes textures to them, after checking that
 * the UI can sample their format and usage. Drawing the viewport goes through the same check as
 * the other pictures. The view's changed flag decides whether a new frame is rendered at all, and
 * the displayed size is written to the editor state once the texture was accepted.
 */
#include "app/editor/frame/present.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/common/engine_image.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <QQuickItem>

#include <cmath>

namespace vantrel::editor::frame {
namespace {


// Items made by QML are children in the item tree, not always in the object tree: walk the items.
ui::EngineImage* find_in(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    // An item with the right name but another type doesn't end the search; its children are still
    // walked.
    if (item->objectName() == name)
        if (auto* image = qobject_cast<ui::EngineImage*>(item)) return image;
    for (QQuickItem* child : item->childItems())
        if (auto* found = find_in(child, name)) return found;
    return nullptr;
}

ui::EngineImage* find_image(ui::MainWindowRoot& window, std::string_view item) {
    return find_in(window.contentItem(), QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
}

}  // namespace

std::string_view refusal_text(Refusal refusal) {
    return refusal == Refusal::InvalidFormat ? "InvalidFormat" : "InvalidUsage";
}

// The format is checked before the usage, so a texture wrong in both reports InvalidFormat.
std::optional<Refusal> texture_refusal(irisel::gpu::TextureFormat format, std::uint32_t usage) {
    using irisel::gpu::TextureFormat;
    namespace usage_bits = irisel::gpu::TextureUsage;
    if (format != TextureFormat::rgba8unorm && format != TextureFormat::rgba8unorm_srgb) return Refusal::InvalidFormat;
    const std::uint32_t needed = usage_bits::texture_binding | usage_bits::render_attachment;
    // Both bits must be present; further usage bits do no harm.
    if ((usage & needed) != needed) return Refusal::InvalidUsage;
    return std::nullopt;
}

// The texture is moved in, so the caller no longer has it, whatever the outcome. An sRGB texture
// passes the general check but is refused by the second one.
std::optional<Refusal> show_texture(ui::MainWindowRoot& window, std::string_view item, const irisel::GpuContext& context,
                                    irisel::gpu::Texture texture) {
    if (auto refused = texture_refusal(texture.format(), texture.usage())) return refused;
    // Our display pass writes linear RGBA8, the one form the item wraps.
    if (texture.format() != irisel::gpu::TextureFormat::rgba8unorm) return Refusal::InvalidFormat;
    // A missing item is not a refusal: the texture is dropped and the result is still none.
    if (auto* image = find_image(window, item)) image->show(context, std::move(texture));
    return std::nullopt;
}

irisel::gpu::Texture upload_image(const irisel::GpuContext& context, const QImage& image) {
    // Gives the bytes in the order R, G, B, A that rgba8unorm expects, with colour premultiplied
    // by alpha.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const auto width = static_cast<std::uint32_t>(rgba.width()), height = static_cast<std::uint32_t>(rgba.height());
    namespace usage_bits = irisel::gpu::TextureUsage;
    // Sampling and rendering are the usages texture_refusal asks for; copy_dst is there for the
    // write below.
    auto texture = context.device.create_texture(
        {"placeholder", {width, height, 1}, 1, 1, irisel::gpu::TextureDimension::d2, irisel::gpu::TextureFormat::rgba8unorm,
         usage_bits::texture_binding | usage_bits::render_attachment | usage_bits::copy_dst | usage_bits::copy_src});
    const auto bytes = std::as_bytes(std::span(rgba.constBits(), static_cast<std::size_t>(rgba.sizeInBytes())));
    // The row stride comes from the image itself, so any padding at the row ends is skipped
    // correctly.
    context.queue.write_texture({texture}, bytes, {0, static_cast<std::uint32_t>(rgba.bytesPerLine()), height},
                                {width, height, 1});
    return texture;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> image_size(ui::MainWindowRoot& window, std::string_view item) {
    if (auto* image = find_image(window, item)) return image->shown_size();
    return std::nullopt;
}

bool shown_frame_taken(ui::MainWindowRoot& window) {
    // An image that isn't in the window has nothing to wait for and doesn't hold the answer back.
    for (std::string_view item : {"viewport_image", "histogram_image", "navigator_image"})
        if (auto* image = find_image(window, item); image && !image->caught_up()) return false;
    return true;
}

void clear_image(ui::MainWindowRoot& window, std::string_view item) {
    if (auto* image = find_image(window, item)) image->clear();
}

void present(Editor& editor, ui::MainWindowRoot& window) {
    const std::uint32_t width = editor.viewport_size[0], height = editor.viewport_size[1];
    // With no photo or an empty canvas the flag stays set, so the first call with both draws the
    // view.
    if (!editor.open || width == 0 || height == 0 || !editor.view_changed) return;
    // Cleared before drawing: a texture refused below is not tried again until something sets the
    // flag anew.
    editor.view_changed = false;
    auto& pipeline = editor.open->pipeline();
    pipeline.set_display_flag(editor.clipping_shown && editor.clipping_phase);
    auto texture = pipeline.render_display_frame(width, height, current_view(editor));
    if (auto refused = show_texture(window, "viewport_image", pipeline.gpu(), std::move(texture))) {
        base::log::error(kFrameTarget, "Viewport texture rejected by the UI: {}", refusal_text(*refused));
        return;
    }
    const float factor = scale_factor(editor);
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    // The texture is sized in physical pixels, the UI state in logical ones: 1500 pixels at factor
    // 1.5 become 1000.
    state.set_viewport_image_width(static_cast<int>(std::lround(width / factor)));
    state.set_viewport_image_height(static_cast<int>(std::lround(height / factor)));
}

}  // namespace vantrel::editor::frame
