#include "engine/buffer/input_buffer.hpp"

#include <tbb/parallel_for.h>

#include <cstring>
#include <fmt/format.h>

#include "engine/buffer/half_rows.hpp"
#include "engine/glsl.hpp"
#include "engine/invariant.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::buffer {
namespace {

ImageSize extent_of(const std::vector<ImageTile>& tiles) {
    ImageSize size;
    for (const auto& t : tiles) {
        size.width = std::max(size.width, t.origin[0] + t.width());
        size.height = std::max(size.height, t.origin[1] + t.height());
    }
    return size;
}

InputBuffer assemble(std::vector<ImageTile> tiles, std::uint32_t tile_size) {
    InputBuffer buffer;
    buffer.tiles = std::move(tiles);
    buffer.size = extent_of(buffer.tiles);
    buffer.full_size = buffer.size;
    buffer.tile_size = tile_size;
    return buffer;
}

template <class T>
void check_samples(const RgbaImage<T>& image) {
    if (image.samples.size() < std::size_t{image.width} * image.height * 4)
        broken_invariant(fmt::format("image buffer of {} samples is too short for {} x {} pixels",
                                     image.samples.size(), image.width, image.height));
}

template <class T>
std::expected<InputBuffer, BufferError> upload_encoded(const GpuContext& context, const RgbaImage<T>& image,
                                                       std::uint32_t tile_size) {
    constexpr bool sixteen = sizeof(T) == 2;
    check_samples(image);
    const auto& device = context.device;
    const std::string_view pieces[] = {glsl::color_common, sixteen ? glsl::input_transform_16 : glsl::input_transform_8};
    auto module = utils::shader_module(context, "input_transform", pieces);

    gpu::BindGroupLayoutEntry source{0, gpu::ShaderStage::compute};
    source.texture = gpu::TextureBindingLayout{sixteen ? gpu::SampleType::uint : gpu::SampleType::float_unfilterable,
                                               gpu::ViewDimension::d2, false};
    gpu::BindGroupLayoutEntry output{1, gpu::ShaderStage::compute};
    output.storage_texture =
        gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only, gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{2, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, 0};
    auto layout = device.create_bind_group_layout("input_transform_layout", {source, output, params});
    auto pipeline = utils::compute_pipeline(context, "input_transform", module, "main", {layout});

    auto rects = tile_rects(image.width, image.height, tile_size);
    auto uniforms = device.create_buffer({"input_transform_params",
                                          utils::kUniformSlot * std::max<std::size_t>(rects.size(), 1),
                                          gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    auto encoder = device.create_command_encoder();
    std::vector<ImageTile> tiles;
    tiles.reserve(rects.size());
    const float step = sixteen ? 1.0f / 65535.0f : 1.0f / 255.0f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& r = rects[i];
        // The transform below writes every texel of the tile.
        auto working = working_texture(context, r.width, r.height, true);
        auto staging = device.create_texture({"input_staging",
                                              {r.width, r.height, 1},
                                              1,
                                              1,
                                              gpu::TextureDimension::d2,
                                              sixteen ? gpu::TextureFormat::rgba16uint : gpu::TextureFormat::rgba8unorm,
                                              gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
        // The tile's rows straight out of the source: the queue packs them into its staging memory.
        constexpr std::uint64_t pixel = 4 * sizeof(T);
        gpu::TexelCopyBufferLayout rows{(std::uint64_t{r.y} * image.width + r.x) * pixel,
                                        static_cast<std::uint32_t>(image.width * pixel), r.height};
        auto bytes = std::as_bytes(std::span<const T>(image.samples));
        context.queue.write_texture({staging, 0, {}}, bytes, rows, {r.width, r.height, 1});

        InputParams record;
        record.origin[0] = r.x;
        record.origin[1] = r.y;
        record.step = step;
        std::byte raw[sizeof record];
        std::memcpy(raw, &record, sizeof record);
        context.queue.write_buffer(uniforms, i * utils::kUniformSlot, raw);

        auto group = device.create_bind_group({"input_transform",
                                               layout,
                                               {{0, staging.create_view()},
                                                {1, working.create_view()},
                                                {2, gpu::BufferBinding{uniforms, 0, sizeof(InputParams)}}}});
        auto pass = encoder.begin_compute_pass("input_transform");
        pass.set_pipeline(pipeline);
        const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
        pass.set_bind_group(0, group, std::span(&offset, 1));
        pass.dispatch_workgroups((r.width + 15) / 16, (r.height + 15) / 16, 1);
        pass.end();
        tiles.push_back({working, {r.x, r.y}});
    }
    // The staging textures, bind groups and uniforms live on in the submitted work as long as needed.
    context.queue.submit(encoder.finish());
    return assemble(std::move(tiles), tile_size);
}

}  // namespace

std::vector<TileRect> tile_rects(std::uint32_t width, std::uint32_t height, std::uint32_t tile_size) {
    std::vector<TileRect> rects;
    if (width == 0 || height == 0 || tile_size == 0) return rects;
    for (std::uint64_t y = 0; y < height; y += tile_size)
        for (std::uint64_t x = 0; x < width; x += tile_size)
            rects.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                             static_cast<std::uint32_t>(std::min<std::uint64_t>(width - x, tile_size)),
                             static_cast<std::uint32_t>(std::min<std::uint64_t>(height - y, tile_size))});
    return rects;
}

gpu::Texture working_texture(const GpuContext& context, std::uint32_t width, std::uint32_t height,
                             bool written_before_read) {
    return context.device.create_texture({"working_buffer",
                                          {width, height, 1},
                                          1,
                                          1,
                                          gpu::TextureDimension::d2,
                                          gpu::TextureFormat::rgba16float,
                                          gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                                              gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding,
                                          written_before_read});
}

std::expected<InputBuffer, BufferError> InputBuffer::from_image(const GpuContext& context, const RgbaImage8& image,
                                                                std::uint32_t tile_size) {
    return upload_encoded(context, image, tile_size);
}

std::expected<InputBuffer, BufferError> InputBuffer::from_image(const GpuContext& context, const RgbaImage16& image,
                                                                std::uint32_t tile_size) {
    return upload_encoded(context, image, tile_size);
}

InputBuffer InputBuffer::upload_linear(const GpuContext& context, const RgbaImageF32& image) {
    check_samples(image);
    std::vector<ImageTile> tiles;
    for (const auto& r : tile_rects(image.width, image.height)) {
        auto texture = working_texture(context, r.width, r.height);
        context.queue.write_texture_with({texture, 0, {}}, {r.width, r.height, 1},
                                         [&](std::span<std::byte> out, std::uint64_t bytes_per_row) {
                                             tbb::parallel_for(std::uint32_t{0}, r.height, [&](std::uint32_t row) {
                                                 const float* in = image.samples.data() +
                                                                   (std::size_t{r.y + row} * image.width + r.x) * 4;
                                                 auto* dst = reinterpret_cast<std::uint16_t*>(out.data() + row * bytes_per_row);
                                                 floats_to_halves(in, dst, std::size_t{r.width} * 4);
                                             });
                                         });
        tiles.push_back({texture, {r.x, r.y}});
    }
    return assemble(std::move(tiles), kTileSize);
}

InputBuffer InputBuffer::empty(const GpuContext& context, std::uint32_t width, std::uint32_t height,
                               bool written_before_read) {
    std::vector<ImageTile> tiles;
    for (const auto& r : tile_rects(width, height))
        tiles.push_back({working_texture(context, r.width, r.height, written_before_read), {r.x, r.y}});
    return assemble(std::move(tiles), kTileSize);
}

}  // namespace irisel::buffer
