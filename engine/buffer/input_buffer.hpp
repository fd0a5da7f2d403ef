#pragma once
// The engine's tiled working image: scene-linear Rec.709 in rgba16float tile textures of at most
// 2048 × 2048 pixels, listed row by row.
#include <array>
#include <cstdint>
#include <expected>
#include <vector>

#include "engine/context.hpp"
#include "engine/errors.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/image.hpp"

namespace irisel::buffer {

inline constexpr std::uint32_t kTileSize = 2048;

struct TileRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const TileRect&, const TileRect&) = default;
};

// Row by row from the top, left to right; only the last column and row are narrower.
std::vector<TileRect> tile_rects(std::uint32_t width, std::uint32_t height, std::uint32_t tile_size = kTileSize);

struct ImageTile {
    gpu::Texture texture;  // "working_buffer", rgba16float
    std::array<std::uint32_t, 2> origin{0, 0};

    std::uint32_t width() const { return texture.width(); }
    std::uint32_t height() const { return texture.height(); }
};

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The uniform record of the input transforms (16 bytes).
struct InputParams {
    std::uint32_t origin[2] = {0, 0};
    float step = 0.0f;
    float _pad = 0.0f;
};
static_assert(sizeof(InputParams) == 16);

struct InputBuffer {
    std::vector<ImageTile> tiles;
    ImageSize size;       // at the buffer's own resolution
    ImageSize full_size;  // at full resolution
    std::uint32_t tile_size = kTileSize;

    // 8-bit or 16-bit sRGB-encoded RGBA, decoded on the GPU with a sub-step dither. The work is
    // submitted before returning; nothing waits for it. A tile size other than 2048 only serves
    // to check that results don't depend on the split.
    static std::expected<InputBuffer, BufferError> from_image(const GpuContext& context, const RgbaImage8& image,
                                                              std::uint32_t tile_size = kTileSize);
    static std::expected<InputBuffer, BufferError> from_image(const GpuContext& context, const RgbaImage16& image,
                                                              std::uint32_t tile_size = kTileSize);
    // Scene-linear float RGBA, converted to half floats on the CPU (round to nearest even) and
    // written as it is: no clamp, dither or transfer curve.
    static InputBuffer upload_linear(const GpuContext& context, const RgbaImageF32& image);
    // Working tiles without contents, for passes that write them: zeros until written, or (when
    // the passes write every texel before anything reads it) contents left undefined.
    static InputBuffer empty(const GpuContext& context, std::uint32_t width, std::uint32_t height,
                             bool written_before_read = false);
    // The tiles as an image: its size from where they reach.
    static InputBuffer from_tiles(std::vector<ImageTile> tiles, std::uint32_t tile_size);
};

// Stops the program on an image whose samples don't cover width × height RGBA pixels.
void check_samples(std::size_t samples, std::uint32_t width, std::uint32_t height);

// A working tile texture of the given size (see gpu::TextureDescriptor::written_before_read).
gpu::Texture working_texture(const GpuContext& context, std::uint32_t width, std::uint32_t height,
                             bool written_before_read = false);

}  // namespace irisel::buffer
