/*
 * Decodes 8-bit and 16-bit images into working tiles with a compute shader. prepare runs once,
 * before any upload, and makes the pipeline, the rectangles and the uniform buffer; upload_tile
 * records one tile's work and upload_tiles submits a batch of it. Progress is kept only as the
 * number of tiles made, which is also the index of the next one. from_image goes through all tiles
 * in one submission, while TiledUpload keeps the image and this state between calls.
 */
#include "engine/buffer/tiled_upload.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/glsl.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::buffer {

// The transform's pipeline, the tiles' places and uniform slots, and the tiles made so far.
// Outside the anonymous namespace: TiledUpload::State holds one.
struct TiledUploadTiles {
    // Stays the first member, because Tiles{tile_size} sets it by position; prepare reads it to
    // split the image.
    std::uint32_t tile_size = kTileSize;
    gpu::BindGroupLayout layout;
    gpu::ComputePipeline pipeline;
    // One slot of utils::kUniformSlot bytes for each rectangle, found by the tile's index.
    gpu::Buffer uniforms;
    std::vector<TileRect> rects;
    // tiles[i] is made from rects[i], in order, so the two sizes tell how much is left.
    std::vector<ImageTile> tiles;
};

namespace {

using Tiles = TiledUploadTiles;

// The transform's shader, layout and the tiles' uniform slots.
template <class T>
void prepare(const GpuContext& context, const RgbaImage<T>& image, Tiles& s) {
    constexpr bool sixteen = sizeof(T) == 2;
    // The row offsets in upload_tile rely on this check, as they index the samples by width and
    // height alone.
    check_samples(image.samples.size(), image.width, image.height);
    const auto& device = context.device;
    const std::string_view pieces[] = {glsl::color_common, sixteen ? glsl::input_transform_16 : glsl::input_transform_8};
    auto module = utils::shader_module(context, "input_transform", pieces);

    // The sample type has to agree with the staging format in upload_tile: uint goes with
    // rgba16uint, unfilterable float with rgba8unorm.
    gpu::BindGroupLayoutEntry source{0, gpu::ShaderStage::compute};
    source.texture = gpu::TextureBindingLayout{sixteen ? gpu::SampleType::uint : gpu::SampleType::float_unfilterable,
                                               gpu::ViewDimension::d2, false};
    gpu::BindGroupLayoutEntry output{1, gpu::ShaderStage::compute};
    output.storage_texture =
        gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only, gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{2, gpu::ShaderStage::compute};
    // The offset is dynamic (true), so each tile can point the same binding at its own slot when
    // it sets its bind group.
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, 0};
    s.layout = device.create_bind_group_layout("input_transform_layout", {source, output, params});
    s.pipeline = utils::compute_pipeline(context, "input_transform", module, "main", {s.layout});
    s.rects = tile_rects(image.width, image.height, s.tile_size);
    // An image without pixels has no rectangles; it still gets one slot, so the buffer is never of
    // size 0.
    s.uniforms = device.create_buffer({"input_transform_params",
                                       utils::kUniformSlot * std::max<std::size_t>(s.rects.size(), 1),
                                       gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
}

// Tile i: its rows into a staging texture, decoded into its working texture by the transform.
template <class T>
void upload_tile(const GpuContext& context, const RgbaImage<T>& image, Tiles& s, std::size_t i,
                 gpu::CommandEncoder& encoder) {
    constexpr bool sixteen = sizeof(T) == 2;
    const auto& device = context.device;
    const auto& r = s.rects[i];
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
    // Starts at the tile's first pixel and steps by whole image rows, which skips the neighbouring
    // tiles. For the tile at (2048, 2048) of an 8-bit image 3000 px wide, the offset is (2048 ×
    // 3000 + 2048) × 4 = 24584192 bytes and the stride 12000.
    gpu::TexelCopyBufferLayout rows{(std::uint64_t{r.y} * image.width + r.x) * pixel,
                                    static_cast<std::uint32_t>(image.width * pixel), r.height};
    auto bytes = std::as_bytes(std::span<const T>(image.samples));
    context.queue.write_texture({staging, 0, {}}, bytes, rows, {r.width, r.height, 1});

    InputParams record;
    record.origin[0] = r.x;
    record.origin[1] = r.y;
    // The distance between two neighbouring codes of the source on a scale of 0 to 1.
    record.step = sixteen ? 1.0f / 65535.0f : 1.0f / 255.0f;
    std::byte raw[sizeof record];
    std::memcpy(raw, &record, sizeof record);
    // A batch is submitted only after all its tiles are recorded, so in a shared slot the last
    // tile's record would replace the others before any dispatch ran.
    context.queue.write_buffer(s.uniforms, i * utils::kUniformSlot, raw);

    auto group = device.create_bind_group({"input_transform",
                                           s.layout,
                                           {{0, staging.create_view()},
                                            {1, working.create_view()},
                                            {2, gpu::BufferBinding{s.uniforms, 0, sizeof(InputParams)}}}});
    auto pass = encoder.begin_compute_pass("input_transform");
    pass.set_pipeline(s.pipeline);
    const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
    pass.set_bind_group(0, group, std::span(&offset, 1));
    // Groups cover 16 × 16 texels, rounded up so that the edge is reached: a width of 952 takes 60
    // groups, which span 960.
    pass.dispatch_workgroups((r.width + 15) / 16, (r.height + 15) / 16, 1);
    pass.end();
    // Counts the tile as made, which moves upload_tiles on to the next index.
    s.tiles.push_back({working, {r.x, r.y}});
}

// The tiles from the next one up to `end` in one submission; the staging textures, bind groups
// and uniforms live on in the submitted work as long as needed.
template <class T>
void upload_tiles(const GpuContext& context, const RgbaImage<T>& image, Tiles& s, std::size_t end) {
    // `end` is a count of tiles and must not exceed rects.size(), since upload_tile indexes the
    // rectangles unchecked.
    auto encoder = context.device.create_command_encoder();
    while (s.tiles.size() < end) upload_tile(context, image, s, s.tiles.size(), encoder);
    context.queue.submit(encoder.finish());
}

template <class T>
InputBuffer upload_whole(const GpuContext& context, const RgbaImage<T>& image, std::uint32_t tile_size) {
    Tiles tiles{tile_size};
    prepare(context, image, tiles);
    upload_tiles(context, image, tiles, tiles.rects.size());
    return InputBuffer::from_tiles(std::move(tiles.tiles), tile_size);
}

}  // namespace

// Owns the image, because later steps still read its samples after the constructor's caller has
// moved on.
struct TiledUpload::State {
    std::variant<RgbaImage8, RgbaImage16> image;
    TiledUploadTiles tiles;

    void upload(const GpuContext& context, std::size_t end) {
        std::visit([&](const auto& i) { upload_tiles(context, i, tiles, end); }, image);
    }
};

std::expected<InputBuffer, BufferError> InputBuffer::from_image(const GpuContext& context, const RgbaImage8& image,
                                                                std::uint32_t tile_size) {
    return upload_whole(context, image, tile_size);
}

std::expected<InputBuffer, BufferError> InputBuffer::from_image(const GpuContext& context, const RgbaImage16& image,
                                                                std::uint32_t tile_size) {
    return upload_whole(context, image, tile_size);
}

TiledUpload::TiledUpload(const GpuContext& context, RgbaImage8 image, std::uint32_t tile_size)
    : state_(std::make_unique<State>(State{std::move(image), Tiles{tile_size}})) {
    // Reads the image from the state, as the parameter has been moved from by now.
    prepare(context, std::get<RgbaImage8>(state_->image), state_->tiles);
}

TiledUpload::TiledUpload(const GpuContext& context, RgbaImage16 image, std::uint32_t tile_size)
    : state_(std::make_unique<State>(State{std::move(image), Tiles{tile_size}})) {
    prepare(context, std::get<RgbaImage16>(state_->image), state_->tiles);
}

// Defined here, where State is complete, as its unique_ptr needs. A moved-from object has no
// state, so it may only be assigned to or destroyed.
TiledUpload::TiledUpload(TiledUpload&&) noexcept = default;
TiledUpload& TiledUpload::operator=(TiledUpload&&) noexcept = default;
TiledUpload::~TiledUpload() = default;

bool TiledUpload::step(const GpuContext& context) {
    // One more than the tiles made so far, so exactly one is uploaded; the check keeps a call
    // after the last tile from indexing past the rectangles.
    if (!done()) state_->upload(context, state_->tiles.tiles.size() + 1);
    return done();
}

// True from the start for an image without pixels.
bool TiledUpload::done() const { return state_->tiles.tiles.size() >= state_->tiles.rects.size(); }

ImageSize TiledUpload::size() const {
    return std::visit([](const auto& image) { return ImageSize{image.width, image.height}; }, state_->image);
}

// Moves the tiles out, after which done() no longer tells the progress: the object is spent, hence
// the && qualifier.
InputBuffer TiledUpload::finish(const GpuContext& context) && {
    if (!done()) state_->upload(context, state_->tiles.rects.size());
    return InputBuffer::from_tiles(std::move(state_->tiles.tiles), state_->tiles.tile_size);
}

}  // namespace irisel::buffer
