/*
 * Moves float pictures to the GPU as tiled half-float images and back, counts the commands a
 * device records, and supplies a compute stage with predictable output. A test typically uploads a
 * generated picture, gives a pipeline several instances of the stage, renders, and compares the
 * pixels read back with values worked out from the picture. The stage is built for one pair of
 * images and can then be encoded repeatedly with new parameters. Its analysis counters are global,
 * so they carry over from one test to the next.
 */
#pragma once
// Test stages for the pipeline and helpers that read working images back as floats.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/half.hpp"
#include "engine/glsl.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "engine/readback/readback.hpp"
#include "engine/utils/shaders.hpp"
#include "engine_test_glsl.hpp"

namespace irisel::testing {

using pipeline::Image;

// The whole image as floats, stitched from its tiles.
inline std::vector<float> read_floats(const GpuContext& context, const buffer::InputBuffer& image) {
    const auto w = image.size.width, h = image.size.height;
    std::vector<float> out(std::size_t{w} * h * 4);
    for (const auto& tile : image.tiles) {
        auto bytes = readback::copy_texture_bytes(context, tile.texture);
        // If a tile can't be copied the result is empty, not a partly filled picture.
        if (!bytes) return {};
        for (std::uint32_t y = 0; y < tile.height(); ++y)
            for (std::uint32_t x = 0; x < tile.width() * 4; ++x) {
                std::uint16_t half;
                // The source is raw bytes, so each half is copied out instead of being read
                // through a cast pointer.
                std::memcpy(&half, bytes->bytes.data() + (std::size_t{y} * tile.width() * 4 + x) * 2, 2);
                // x counts channels, not pixels, so it is added after the multiplication by 4. In
                // an image 2049 px wide, channel 2 of row 1 in the tile at (2048, 0) goes to (1 *
                // 2049 + 2048) * 4 + 2 = 16390.
                out[(std::size_t{tile.origin[1] + y} * w + tile.origin[0]) * 4 + x] = base::half_to_float(half);
            }
    }
    return out;
}

// Linear float pixels uploaded as they are; tile_size splits them (single tile with a large one).
inline Image upload(const GpuContext& context, const RgbaImageF32& pixels, std::uint32_t tile_size = buffer::kTileSize) {
    auto image = std::make_shared<buffer::InputBuffer>();
    image->tile_size = tile_size;
    for (const auto& r : buffer::tile_rects(pixels.width, pixels.height, tile_size)) {
        auto texture = buffer::working_texture(context, r.width, r.height);
        // Conversion to half rounds, so pixels read back match the picture only to half precision;
        // comparisons with the source need a tolerance.
        std::vector<std::uint16_t> halves(std::size_t{r.width} * r.height * 4);
        for (std::uint32_t y = 0; y < r.height; ++y)
            for (std::uint32_t x = 0; x < r.width * 4; ++x)
                halves[(std::size_t{y} * r.width * 4) + x] =
                    base::float_to_half(pixels.samples[(std::size_t{r.y + y} * pixels.width + r.x) * 4 + x]);
        // Rows are tightly packed: four channels of 2 bytes make 8 bytes a pixel.
        context.queue.write_texture({texture, 0, {}}, std::as_bytes(std::span(halves)), {0, r.width * 8, r.height},
                                    {r.width, r.height, 1});
        image->tiles.push_back({texture, {r.x, r.y}});
    }
    image->size = {pixels.width, pixels.height};
    image->full_size = image->size;
    return image;
}

// A smooth, colourful test picture with values a little beyond 0..1.
inline RgbaImageF32 test_picture(std::uint32_t w, std::uint32_t h) {
    RgbaImageF32 img(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float* p = &img.samples[(std::size_t{y} * w + x) * 4];
            // The lower bound of 1 keeps a picture one pixel wide or high from dividing 0 by 0;
            // its coordinate is then 0.
            const float fx = static_cast<float>(x) / static_cast<float>(std::max(w - 1, 1u));
            const float fy = static_cast<float>(y) / static_cast<float>(std::max(h - 1, 1u));
            // Red climbs from 0.02 at the left edge to 1.12 at the right, and green can dip to
            // -0.2, so clamping to 0..1 would show up in a comparison.
            p[0] = 0.02f + 1.1f * fx * fx;
            p[1] = 0.3f + 0.5f * std::sin(static_cast<float>(x) * 0.05f + fy);
            p[2] = 0.6f * (1.0f - fx) + 0.1f * fy;
            p[3] = 1.0f;
        }
    return img;
}

// Counts dispatches per pipeline label and texture copies while it lives.
class CommandCounter {
public:
    explicit CommandCounter(const gpu::Device& device) : device_(device) {
        // The hook captures this, so the counter must stay where it was constructed until its
        // destructor clears the hook. Any command other than a dispatch counts as a copy.
        device_.set_command_hook([this](gpu::RecordedCommand kind, const std::string& label) {
            if (kind == gpu::RecordedCommand::dispatch)
                ++dispatches[label];
            else
                ++copies;
        });
    }
    ~CommandCounter() { device_.set_command_hook({}); }
    int dispatched(const std::string& label) const {
        // Looking up with find leaves the map unchanged, and a label that never ran gives 0.
        auto it = dispatches.find(label);
        return it == dispatches.end() ? 0 : it->second;
    }
    int total_dispatches() const {
        int n = 0;
        for (const auto& [label, count] : dispatches) n += count;
        return n;
    }
    void reset() {
        dispatches.clear();
        copies = 0;
    }
    std::map<std::string, int> dispatches;
    int copies = 0;

private:
    gpu::Device device_;
};

// Id makes every instance a distinct type. The pipeline keeps one stage per parameter type, so a
// chain of several test stages needs different Ids.
template <int Id>
struct ShiftParameters {
    float gain = 1.0f;
    int dx = 0;
    float ignored = 0.0f;  // differs without changing the picture
    bool operator==(const ShiftParameters&) const = default;
};

// One slot per Id. Nothing here resets them, so a test zeroes its slot before counting.
inline std::array<int, 8> analyse_counts{};

// gain × the input pixel dx to the right, read across tile borders.
template <int Id>
class Shift {
public:
    using Parameters = ShiftParameters<Id>;
    static constexpr std::string_view names[] = {"Shift 0", "Shift 1", "Shift 2", "Shift 3",
                                                 "Shift 4", "Shift 5", "Shift 6", "Shift 7"};
    // An Id above 7 fails to compile here, which also keeps the index into analyse_counts in
    // range.
    static constexpr std::string_view name = names[Id];
    static std::string label() { return "shift_" + std::to_string(Id); }

    // Views of the output tiles and the neighbour entries of the input are bound once here, so the
    // stage works only on these two images; other images need a new stage.
    Shift(const GpuContext& context, const Image& input, const Image& output)
        : input_(input), output_(output), tiles_(ops::neighbours::create(context.device, *input)) {
        glsl::register_test_shaders();
        const std::string_view pieces[] = {glsl::color_common, glsl::neighbours, glsl::shift};
        auto module = utils::shader_module(context, "shift", pieces);
        auto entries = utils::neighbour_entries();
        gpu::BindGroupLayoutEntry out{9, gpu::ShaderStage::compute};
        out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                               gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
        gpu::BindGroupLayoutEntry params{10, gpu::ShaderStage::compute};
        params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
        entries.push_back(out);
        entries.push_back(params);
        layout_ = context.device.create_bind_group_layout("shift", entries);
        pipeline_ = utils::compute_pipeline(context, label(), module, "main", {layout_});
        for (const auto& tile : output_->tiles) {
            auto uniform = context.device.create_buffer({"shift_params", 48, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
            // The output tile's origin selects the input tile to read around, so both images must
            // be split the same way.
            auto index = tiles_.index_of(tile.origin);
            auto group_entries = tiles_.entries(index[0], index[1]);
            group_entries.push_back({9, tile.texture.create_view()});
            group_entries.push_back({10, gpu::BufferBinding{uniform}});
            groups_.push_back(context.device.create_bind_group({"shift", layout_, group_entries}));
            // Buffers and groups are stored in output tile order, and encode finds them by that
            // index.
            uniforms_.push_back(uniform);
        }
    }

    void encode(const GpuContext& context, const Parameters& p) {
        auto encoder = context.device.create_command_encoder("shift");
        auto pass = encoder.begin_compute_pass("shift");
        pass.set_pipeline(pipeline_);
        for (std::size_t i = 0; i < output_->tiles.size(); ++i) {
            const auto& tile = output_->tiles[i];
            auto index = tiles_.index_of(tile.origin);
            // The fields take 16 + 8 + 8 + 8 + 4 + 4 = 48 bytes, the size of the uniform buffer.
            // Changing them means changing that size and the shader's block too.
            struct {
                float bounds[4];
                std::int32_t index[2];
                std::uint32_t origin[2];
                float tile_size, gain;
                std::int32_t dx;
                float pad;
            } record{};
            auto b = tiles_.bounds();
            std::memcpy(record.bounds, b.data(), 16);
            record.index[0] = static_cast<std::int32_t>(index[0]);
            record.index[1] = static_cast<std::int32_t>(index[1]);
            record.origin[0] = tile.origin[0];
            record.origin[1] = tile.origin[1];
            record.tile_size = static_cast<float>(tiles_.tile_size);
            record.gain = p.gain;
            record.dx = p.dx;
            // The pass is submitted only after the loop, so each tile has its own buffer; with a
            // shared one, every dispatch would see the last tile's record.
            context.queue.write_buffer(uniforms_[i], 0, std::as_bytes(std::span(&record, 1)));
            pass.set_bind_group(0, groups_[i]);
            // Rounds up to cover partial groups of 16: a 2048 px side needs 128 groups and a 1 px
            // side still gets one.
            pass.dispatch_workgroups((tile.width() + 15) / 16, (tile.height() + 15) / 16, 1);
        }
        pass.end();
        context.queue.submit(encoder.finish());
    }

    static Parameters default_parameters() { return {}; }
    // Leaves out ignored, while parameters_differ includes it: {1, 0, 7} differs from the defaults
    // yet is still an identity.
    static bool is_identity(const Parameters& p) { return p.gain == 1.0f && p.dx == 0; }
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    // A distance in pixels, so the sign is dropped: dx = -9 reaches 9.
    float reach(const Parameters& p) const { return static_cast<float>(std::abs(p.dx)); }
    void analyse(const GpuContext&) { ++analyse_counts[Id]; }

private:
    // Shared pointers, so both images live at least as long as the stage.
    Image input_, output_;
    ops::NeighbourTiles tiles_;
    gpu::BindGroupLayout layout_;
    gpu::ComputePipeline pipeline_;
    std::vector<gpu::Buffer> uniforms_;
    std::vector<gpu::BindGroup> groups_;
};

}  // namespace irisel::testing
