#include "engine/readback/readback.hpp"

#include <tbb/parallel_for.h>

#include <chrono>
#include <cstring>

#include "base/channel.hpp"
#include "engine/invariant.hpp"

namespace irisel::readback {

std::uint64_t padded_row_size(std::uint64_t unpadded) { return (unpadded + 255) / 256 * 256; }

std::optional<TextureBytes> copy_texture_bytes(const GpuContext& context, const gpu::Texture& texture) {
    const std::uint32_t w = texture.width();
    const std::uint32_t h = texture.height();
    const std::uint32_t bpp = gpu::texel_size(texture.format());
    const std::uint64_t u = std::uint64_t{w} * bpp;
    const std::uint64_t p = padded_row_size(u);
    if (p > UINT32_MAX) broken_invariant("read-back row beyond the address range");

    auto buffer = context.device.create_buffer(
        {"texture_readback", p * h, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst, false});
    auto encoder = context.device.create_command_encoder();
    encoder.copy_texture_to_buffer({texture, 0, {}}, buffer, {0, static_cast<std::uint32_t>(p), h}, {w, h, 1});
    context.queue.submit(encoder.finish());

    auto [sender, receiver] = base::reply<bool>();
    buffer.map_async(gpu::MapMode::read, 0, p * h, map_result_forwarder(std::move(sender)));
    context.device.poll(true);
    auto mapped = receiver.wait_for(std::chrono::seconds(0));
    if (!mapped || !*mapped) return std::nullopt;

    TextureBytes result{w, h, bpp, std::vector<std::byte>(u * h)};
    auto range = buffer.mapped_range(0, p * h);
    if (range.size() < p * h) return std::nullopt;
    tbb::parallel_for(std::uint32_t{0}, h, [&](std::uint32_t row) {
        std::memcpy(result.bytes.data() + row * u, range.data() + row * p, u);
    });
    buffer.unmap();
    return result;
}

std::optional<RgbaImage8> copy_texture_to_buffer(const GpuContext& context, const gpu::Texture& texture) {
    if (gpu::texel_size(texture.format()) != 4) broken_invariant("copy_texture_to_buffer needs 4 bytes per pixel");
    auto bytes = copy_texture_bytes(context, texture);
    if (!bytes) return std::nullopt;
    RgbaImage8 image;
    image.width = bytes->width;
    image.height = bytes->height;
    image.samples.resize(bytes->bytes.size());
    std::memcpy(image.samples.data(), bytes->bytes.data(), bytes->bytes.size());
    return image;
}

}  // namespace irisel::readback
