// GPU throughput of the engine's working image: upload, read-back and one develop-like pass
// over a 6000 × 4000 rgba16float image in 2048-pixel tiles, beside a plain memcpy of the same
// bytes. Run with IRISEL_ALLOW_SOFTWARE_ADAPTER=1 on a machine without a GPU.
#include <benchmark/benchmark.h>
#include <tbb/parallel_for.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/half.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "engine/context.hpp"
#include "engine/glsl.hpp"
#include "engine/readback/readback.hpp"
#include "engine/utils/shaders.hpp"

namespace {

using namespace irisel;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;
// Four channels of two bytes make 8 bytes per pixel, 192,000,000 in all.
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 8;

// About 40 arithmetic operations per pixel, the shape of a develop pass: white balance and
// exposure, saturation around the luminance, contrast around a pivot, a soft shoulder, a
// polynomial tone curve and a clamp, then the half-float rounding every stored value gets.
constexpr std::string_view kDevelop = R"(
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;
layout(set = 0, binding = 0) uniform texture2D input_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 2, std140) uniform Tile { uvec2 origin; uvec2 _pad; } tile;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(output_tex)))) return;
    vec4 c = texelFetch(input_tex, p, 0);
    vec3 rgb = c.rgb * vec3(1.12, 1.0, 0.94) * 1.4142;
    float y = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
    rgb = mix(vec3(y), rgb, 1.15);
    rgb = (rgb - 0.18) * 1.1 + 0.18;
    rgb = rgb / (1.0 + max(rgb - 0.8, 0.0));
    rgb = rgb * (1.0 + rgb * (0.1 - 0.05 * rgb));
    rgb = clamp(rgb, -1.0, 8.0);
    imageStore(output_tex, p, to_half(vec4(rgb, c.a)));
}
)";

// Everything the benchmarks share: one context, the CPU buffers, two images of equal size and the
// develop pipeline with a bind group per tile. The GPU objects are made from `context`, so it has
// to be filled first.
struct Fixture {
    std::unique_ptr<GpuContext> context;
    std::vector<std::uint16_t> halves;  // the CPU image
    std::vector<std::uint16_t> back;    // read-back target
    buffer::InputBuffer input;
    buffer::InputBuffer output;
    gpu::BindGroupLayout layout;
    gpu::ComputePipeline pipeline;
    gpu::Buffer tiles;
    std::vector<gpu::BindGroup> groups;
    double pipeline_ms = 0;
};

Fixture& fixture() {
    // Built on first use and kept through a pointer that is never deleted, so none of its GPU
    // objects is destroyed during static destruction at exit.
    static Fixture* f = [] {
        auto* f = new Fixture;
        auto handles = request_gpu();
        if (!handles) {
            std::fprintf(stderr, "%s\n", handles.error().message().c_str());
            std::exit(1);
        }
        f->context = std::make_unique<GpuContext>(handles->adapter, handles->device, handles->queue);
        f->halves.resize(kBytes / 2);
        tbb::parallel_for(std::size_t{0}, f->halves.size(), [&](std::size_t i) {
            // The samples repeat 0 to 4098 / 4099 with a period of 4099. A row has 24000 samples,
            // which is no multiple of it, so neighbouring rows differ and a row read back to the
            // wrong place shows up in the comparison.
            f->halves[i] = base::float_to_half(static_cast<float>(i % 4099) / 4099.0f);
        });
        f->back.resize(kBytes / 2);
        f->input = buffer::InputBuffer::empty(*f->context, kWidth, kHeight);
        // Output has the same dimensions as input, so tile i of one corresponds to tile i of the
        // other; the bind groups rely on this.
        f->output = buffer::InputBuffer::empty(*f->context, kWidth, kHeight);

        // Timed from here to the finished pipeline: shader module, layout and pipeline creation.
        // The develop benchmark reports it as pipeline_ms.
        auto start = std::chrono::steady_clock::now();
        // kDevelop calls to_half without defining it, and GLSL wants a declaration before the use,
        // so the common piece comes first.
        const std::string_view pieces[] = {glsl::color_common, kDevelop};
        auto module = utils::shader_module(*f->context, "develop_bench", pieces);
        // Binding numbers 0, 1 and 2 and their kinds must match the declarations in kDevelop.
        gpu::BindGroupLayoutEntry in{0, gpu::ShaderStage::compute}, out{1, gpu::ShaderStage::compute},
            params{2, gpu::ShaderStage::compute};
        in.texture = gpu::TextureBindingLayout{gpu::SampleType::float_unfilterable, gpu::ViewDimension::d2, false};
        out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                               gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
        // The `true` allows a dynamic offset, which lets one uniform buffer serve all tiles;
        // develop supplies the offset for each dispatch.
        params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, 0};
        f->layout = f->context->device.create_bind_group_layout("develop_bench", {in, out, params});
        f->pipeline = utils::compute_pipeline(*f->context, "develop_bench", module, "main", {f->layout});
        f->pipeline_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        f->tiles = utils::tile_uniforms(*f->context, "develop_tiles", f->input.tiles);
        // Textures differ from tile to tile, so each tile needs its own group. The uniform range
        // is the same 16 bytes in all of them, the two uvec2 of the Tile block, moved by the
        // dynamic offset.
        for (std::size_t i = 0; i < f->input.tiles.size(); ++i)
            f->groups.push_back(f->context->device.create_bind_group(
                {"develop_bench",
                 f->layout,
                 {{0, f->input.tiles[i].texture.create_view()},
                  {1, f->output.tiles[i].texture.create_view()},
                  {2, gpu::BufferBinding{f->tiles, 0, 16}}}}));
        // Waiting here keeps pending set-up work out of the first measurement.
        f->context->device.poll(true);
        return f;
    }();
    return *f;
}

void upload(Fixture& f) {
    for (const auto& tile : f.input.tiles) {
        // The tile is read in place from the full image: the offset finds its first pixel, and the
        // pitch is a whole image row of 48000 bytes. An origin of (2048, 2048) gives (2048 * 6000
        // + 2048) * 8 = 98,320,384.
        gpu::TexelCopyBufferLayout rows{(std::uint64_t{tile.origin[1]} * kWidth + tile.origin[0]) * 8, kWidth * 8,
                                        tile.height()};
        f.context->queue.write_texture({tile.texture, 0, {}}, std::as_bytes(std::span(f.halves)), rows,
                                       {tile.width(), tile.height(), 1});
    }
    // write_texture only queues the copy, so without this wait the benchmark would time the
    // queueing.
    f.context->device.poll(true);
}

// All tiles copied in one submission, mapped after one wait, unpadded in parallel.
void read_back(Fixture& f, const buffer::InputBuffer& image) {
    struct Pending {
        gpu::Buffer buffer;
        // Borrowed from the image's tile list, which must stay unchanged until the copy below is
        // done.
        const buffer::ImageTile* tile;
        std::uint64_t pitch;
    };
    std::vector<Pending> pending;
    auto encoder = f.context->device.create_command_encoder();
    for (const auto& tile : image.tiles) {
        // The pitch can be larger than the row's own bytes, which is why the rows are copied out
        // one at a time below.
        std::uint64_t pitch = readback::padded_row_size(std::uint64_t{tile.width()} * 8);
        auto buffer = f.context->device.create_buffer(
            {"texture_readback", pitch * tile.height(), gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
        encoder.copy_texture_to_buffer({tile.texture, 0, {}}, buffer,
                                       {0, static_cast<std::uint32_t>(pitch), tile.height()},
                                       {tile.width(), tile.height(), 1});
        pending.push_back({buffer, &tile, pitch});
    }
    f.context->queue.submit(encoder.finish());
    // The callback can be empty because the poll that follows waits for all mappings, and the
    // ranges are read only after it.
    for (auto& p : pending) p.buffer.map_async(gpu::MapMode::read, 0, p.buffer.size(), [](gpu::MapStatus) {});
    f.context->device.poll(true);
    for (auto& p : pending) {
        auto range = p.buffer.mapped_range(0, p.buffer.size());
        const auto& t = *p.tile;
        // Tiles don't overlap and each task writes one row of one tile, so the parallel copies
        // never touch the same samples. The destination index counts 16-bit samples, hence the 4;
        // the source offset and the length count bytes.
        tbb::parallel_for(std::uint32_t{0}, t.height(), [&](std::uint32_t y) {
            std::memcpy(&f.back[(std::size_t{t.origin[1] + y} * kWidth + t.origin[0]) * 4], range.data() + y * p.pitch,
                        std::size_t{t.width()} * 8);
        });
        // The mapped range is no longer valid after this, so the parallel copy has to be complete,
        // as it is when parallel_for returns.
        p.buffer.unmap();
    }
}

void develop(Fixture& f) {
    auto encoder = f.context->device.create_command_encoder();
    auto pass = encoder.begin_compute_pass("develop_bench");
    pass.set_pipeline(f.pipeline);
    for (std::size_t i = 0; i < f.input.tiles.size(); ++i) {
        // Selects this tile's slot in the shared uniform buffer. The stride must be the one
        // tile_uniforms laid the slots out with.
        const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
        pass.set_bind_group(0, f.groups[i], std::span(&offset, 1));
        // Rounds up to whole groups of 16, the local size in the shader: a width of 1904 needs 119
        // groups, 1905 needs 120. The shader returns early for pixels past the edge.
        pass.dispatch_workgroups((f.input.tiles[i].width() + 15) / 16, (f.input.tiles[i].height() + 15) / 16);
    }
    pass.end();
    f.context->queue.submit(encoder.finish());
    f.context->device.poll(true);
}

// What a one-photo process pays before its first upload: a device and the input transform,
// whose SPIR-V was compiled at build time.
void BM_startup_to_first_upload(benchmark::State& state) {
    // Doesn't touch the shared fixture: every iteration requests its own device and creates its
    // own context, as a fresh process would.
    for (auto _ : state) {
        auto handles = request_gpu();
        GpuContext context(handles->adapter, handles->device, handles->queue);
        auto input = buffer::InputBuffer::from_image(context, RgbaImage8(16, 16));
        context.device.poll(true);
    }
}

void BM_memcpy(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        std::memcpy(f.back.data(), f.halves.data(), kBytes);
        // Makes the compiler treat the copied bytes as used, so it can't drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_upload(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) upload(f);
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_upload_linear_from_float(benchmark::State& state) {
    auto& f = fixture();
    RgbaImageF32 image(kWidth, kHeight);
    // The float image holds the same values as the half-float one and is converted before the
    // timed loop.
    tbb::parallel_for(std::size_t{0}, image.samples.size(),
                      [&](std::size_t i) { image.samples[i] = base::half_to_float(f.halves[i]); });
    for (auto _ : state) {
        auto input = buffer::InputBuffer::upload_linear(*f.context, image);
        f.context->device.poll(true);
    }
    // Counts the half-float bytes of the working image, not the larger float source, so the rate
    // compares directly with BM_upload.
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_from_image_8bit(benchmark::State& state) {
    auto& f = fixture();
    RgbaImage8 image(kWidth, kHeight);
    tbb::parallel_for(std::size_t{0}, image.samples.size(),
                      [&](std::size_t i) { image.samples[i] = static_cast<std::uint8_t>(i * 7); });
    for (auto _ : state) {
        auto input = buffer::InputBuffer::from_image(*f.context, image);
        f.context->device.poll(true);
    }
    // Counts one byte per 8-bit sample, 96,000,000 here, which is half of what the other transfers
    // count.
    state.SetBytesProcessed(state.iterations() * image.samples.size());
}

void BM_read_back(benchmark::State& state) {
    auto& f = fixture();
    // Uploading first gives the texture known contents even when this benchmark runs alone.
    upload(f);
    for (auto _ : state) read_back(f, f.input);
    state.SetBytesProcessed(state.iterations() * kBytes);
    // Compares the bit patterns after the loop, so the check costs no measured time. Equality
    // means that every tile came back to its place unchanged.
    if (f.back != f.halves) state.SkipWithError("read-back differs from the upload");
}

void BM_upload_and_read_back(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        upload(f);
        read_back(f, f.input);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_develop_pass(benchmark::State& state) {
    auto& f = fixture();
    upload(f);
    develop(f);  // first run pays for lazy clears of the output tiles
    for (auto _ : state) develop(f);
    state.SetBytesProcessed(state.iterations() * kBytes);
    // Measured once when the fixture was built, so it stays the same however many iterations ran.
    state.counters["pipeline_ms"] = f.pipeline_ms;
}

// The iteration count is fixed at 5, so the library doesn't repeat the device creation while
// looking for a suitable count.
BENCHMARK(BM_startup_to_first_upload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_memcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_upload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_upload_linear_from_float)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_from_image_8bit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_read_back)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_upload_and_read_back)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_develop_pass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
