#pragma once
// Handing the engine's frames to the UI: the viewport texture and the other engine pictures.
#include "app/editor/editor.hpp"
#include "engine/gpu/gpu.hpp"

#include <QImage>

#include <optional>
#include <string_view>

namespace vantrel::editor::frame {

inline constexpr std::string_view kFrameTarget = "vantrel::editor::frame";

// Why the UI refuses a texture.
enum class Refusal : std::uint8_t { InvalidFormat, InvalidUsage };
std::string_view refusal_text(Refusal refusal);

// The UI samples 8-bit RGBA textures that can be both sampled and rendered to; none when the
// texture is acceptable.
std::optional<Refusal> texture_refusal(irisel::gpu::TextureFormat format, std::uint32_t usage);

// Shows the texture in the window's engine image of that object name; the refusal when the UI
// can't take it (it is then dropped).
std::optional<Refusal> show_texture(ui::MainWindowRoot& window, std::string_view item, const irisel::GpuContext& context,
                                    irisel::gpu::Texture texture);
// An image of the UI (a thumbnail) as a texture the engine images can show.
irisel::gpu::Texture upload_image(const irisel::GpuContext& context, const QImage& image);
// The pixel size the engine image of that name shows; none when it is empty or missing.
std::optional<std::pair<std::uint32_t, std::uint32_t>> image_size(ui::MainWindowRoot& window, std::string_view item);
// Whether the window's scene has taken the frame's pictures last shown (the viewport, the
// histogram, the navigator). The engine draws each into the one of its two textures not shown;
// until the scene has the new one, a frame of Qt's still to be submitted may sample the other.
bool shown_frame_taken(ui::MainWindowRoot& window);
// Empties the engine image of that name.
void clear_image(ui::MainWindowRoot& window, std::string_view item);

// Draws the open photo into the viewport when the view changed and the canvas has a size.
void present(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::frame
