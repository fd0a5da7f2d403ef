#pragma once
// An 8-bit or 16-bit sRGB-encoded image put on the GPU one tile at a time, so that the thread
// that owns the device can do other work (draw) between the tiles: the same tiles with the same
// contents as InputBuffer::from_image, which uploads every tile at once through it.
#include <cstdint>
#include <memory>
#include <variant>

#include "engine/buffer/input_buffer.hpp"

namespace irisel::buffer {

class TiledUpload {
public:
    TiledUpload(const GpuContext& context, RgbaImage8 image, std::uint32_t tile_size = kTileSize);
    TiledUpload(const GpuContext& context, RgbaImage16 image, std::uint32_t tile_size = kTileSize);
    TiledUpload(TiledUpload&&) noexcept;
    TiledUpload& operator=(TiledUpload&&) noexcept;
    ~TiledUpload();

    // Submits the next tile's upload and transform; true once every tile is submitted.
    bool step(const GpuContext& context);
    bool done() const;
    ImageSize size() const;
    // The remaining tiles at once, then the image's tiles (nothing waits for the GPU).
    InputBuffer finish(const GpuContext& context) &&;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace irisel::buffer
