/*
 * Applies the develop adjustments to an image in one compute pass, with one dispatch per tile.
 * Each encode replaces the textures whose parameters changed, fills the uniform record and uses
 * that same record to pick a pipeline built for just the adjustments it switches on. The clarity
 * and haze analyses are computed when a variant reads them, or adopted from another stage that
 * then keeps them current. Bind groups hold views of the LUT, curve and analysis textures, so they
 * must be rebuilt after one of these is replaced.
 */
#include "engine/develop/develop.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cstring>

#include "engine/glsl.hpp"
#include "engine/ops/tone_curve.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::develop {
namespace {

gpu::BindGroupLayoutEntry texture_entry(std::uint32_t binding, gpu::SampleType type, gpu::ViewDimension dimension) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.texture = gpu::TextureBindingLayout{type, dimension, false};
    return e;
}

// The binding numbers here, in bind and in the shaders must agree.
gpu::BindGroupLayout develop_layout(const GpuContext& gpu) {
    using gpu::SampleType;
    using gpu::ViewDimension;
    gpu::BindGroupLayoutEntry output{1, gpu::ShaderStage::compute};
    output.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba16float, ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{2, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry tile{3, gpu::ShaderStage::compute};
    // The true asks for a dynamic offset: one buffer holds the records of all tiles and encode
    // selects a slot per dispatch. No other entry has one, so set_bind_group takes exactly one
    // offset.
    tile.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, 0};
    gpu::BindGroupLayoutEntry sampler{5, gpu::ShaderStage::compute};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    gpu::BindGroupLayoutEntry airlight{8, gpu::ShaderStage::compute};
    airlight.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::read_only_storage, false, 0};
    return gpu.device.create_bind_group_layout(
        "develop", {texture_entry(0, SampleType::float_unfilterable, ViewDimension::d2), output, params, tile,
                    texture_entry(4, SampleType::float_filterable, ViewDimension::d2), sampler,
                    texture_entry(6, SampleType::float_unfilterable, ViewDimension::d3),
                    texture_entry(7, SampleType::float_unfilterable, ViewDimension::d2), airlight,
                    texture_entry(9, SampleType::float_unfilterable, ViewDimension::d1)});
}

// Packs three switches into a number from 0 to 7 that indexes the shader variants in pipeline_for.
// Clarity 0.2 with a LUT and no colour bands gives 1 | 2 = 3. Encode also tests bit 0 to learn
// whether the analyses are needed.
std::size_t variant_of(const DevelopUniform& u) {
    const bool analyses = u.dehaze != 0.0f || u.clarity != 0.0f;
    const bool lut = u.lut_mode != 0;
    // bands[0] is the flag uniform_record sets when some band value is non-zero. For the hue shift
    // only the shift itself counts: a centre and range without a shift leave the bit off.
    const bool oklab = u.bands[0] != 0.0f || u.hue_shift[2] != 0.0f;
    return (analyses ? 1 : 0) | (lut ? 2 : 0) | (oklab ? 4 : 0);
}

// The steps the record needs, bit k for the shaders' constant k: each is off exactly when the
// shader's own test would skip it.
std::uint32_t steps_of(const DevelopUniform& u) {
    // The position in this list is the shader constant's number, so entries can only move together
    // with the shaders. Highlights count only below zero. The negated grain test keeps the step on
    // for a NaN, where a plain > 0 would drop it.
    const bool steps[] = {u.gamma != 1.0f,
                          u.highlights < 0.0f,
                          u.vibrance != 0.0f,
                          u.color_depth != 0.0f || u.blue_depth != 0.0f,
                          !(u.vignette_amount == 0.0f),
                          !(u.grain_amount <= 0.0f),
                          !(u.tone_curve[0] == 0.0f)};
    std::uint32_t bits = 0;
    // A gamma of 1.2 and a vibrance of 0.3, with the rest neutral, set bits 0 and 2 and give 5.
    for (std::uint32_t k = 0; k < std::size(steps); ++k) bits |= steps[k] ? 1u << k : 0u;
    return bits;
}

// Must equal the number of entries in steps_of, as pipeline_for passes one constant for each.
constexpr std::uint32_t kSteps = 7;

}  // namespace

const gpu::ComputePipeline& Develop::pipeline_for(const GpuContext& gpu, const DevelopUniform& record) {
    const std::size_t v = variant_of(record);
    const std::uint32_t steps = steps_of(record);
    // The variant fills the low three bits and the steps those above: variant 3 with steps 5 gives
    // 3 | 40 = 43. A new key inserts an empty pipeline, which the state test below detects. The
    // returned reference stays valid when other keys are added, since map nodes do not move.
    auto& pipeline = pipelines_[static_cast<std::uint32_t>(v) | steps << 3];
    if (!pipeline.state()) {
        const std::string_view variants[] = {glsl::develop_variant_0, glsl::develop_variant_1, glsl::develop_variant_2,
                                             glsl::develop_variant_3, glsl::develop_variant_4, glsl::develop_variant_5,
                                             glsl::develop_variant_6, glsl::develop_variant_7};
        // Only the variant piece differs from one module to the next; pipelines of the same
        // variant differ only in their step constants.
        const std::string_view pieces[] = {glsl::color_common,     glsl::adjust_common,   glsl::develop_declarations,
                                           glsl::develop_white_balance, glsl::develop_dehaze, glsl::develop_clarity,
                                           glsl::develop_vignette, glsl::develop_film_lut, glsl::develop_tone,
                                           glsl::develop_tone_curve, glsl::develop_color, glsl::develop_grain,
                                           variants[v],            glsl::develop_main};
        auto module = utils::shader_module(gpu, "develop", pieces);
        std::vector<gpu::PipelineConstant> constants;
        // Steps that are off are passed as 0 too, so the pipeline does not rely on the defaults in
        // the shader.
        for (std::uint32_t k = 0; k < kSteps; ++k) constants.push_back({k, (steps >> k) & 1u});
        pipeline = utils::compute_pipeline(gpu, "develop", module, "main", {layout_}, std::move(constants));
    }
    return pipeline;
}

Develop::Develop(const GpuContext& gpu, const pipeline::Image& input, const pipeline::Image& output)
    : input_(input), output_(output), clarity_(gpu, *input), haze_(gpu, *input) {
    layout_ = develop_layout(gpu);
    // Builds the pipeline for the default parameters ahead of the first encode. It needs layout_
    // to be set. The uniform context still holds its initial values, which does no harm because
    // neither variant_of nor steps_of reads a field derived from it.
    pipeline_for(gpu, uniform_record(default_parameters(), uniform_context_));
    develop_buffer_ = gpu.device.create_buffer(
        {"develop_params", sizeof(DevelopUniform), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    tile_origins_ = utils::tile_uniforms(gpu, "develop_tiles", input->tiles);
    gpu::SamplerDescriptor sampler;
    sampler.label = "develop_clarity";
    sampler.mag_filter = gpu::FilterMode::linear;
    sampler.min_filter = gpu::FilterMode::linear;
    sampler.mipmap_filter = gpu::FilterMode::nearest;
    sampler_ = gpu.device.create_sampler(sampler);

    curve_texture_ = gpu.device.create_texture({"develop_tone_curve",
                                                {ops::tone_curve::kTableSize, 1, 1},
                                                1,
                                                1,
                                                gpu::TextureDimension::d1,
                                                gpu::TextureFormat::rgba32float,
                                                gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
    // curve_ must describe what the texture holds, because encode uploads a new table only when
    // the parameters differ from it.
    curve_ = vantrel_core::edit::ToneCurve{};
    write_texture(gpu, curve_);
    // Without a look this still creates a 2x2x2 texture, since binding 6 has to be filled even
    // when the shader variant uses no LUT.
    upload_textures(gpu, nullptr);

    uniform_context_.image_size[0] = static_cast<float>(input->size.width);
    uniform_context_.image_size[1] = static_cast<float>(input->size.height);
    // Working width over full width: 1500 of 6000 gives 0.25. The max keeps a zero full width from
    // dividing by zero.
    uniform_context_.resolution_scale =
        static_cast<float>(input->size.width) / static_cast<float>(std::max(input->full_size.width, 1u));
    // Tiles are paired by index, so input and output must list them in the same order. Surplus
    // tiles on either side are left out, and the sizes come from the input.
    const std::size_t count = std::min(input->tiles.size(), output->tiles.size());
    for (std::size_t i = 0; i < count; ++i)
        tiles_.push_back({input->tiles[i].texture.create_view(), output->tiles[i].texture.create_view(),
                          input->tiles[i].width(), input->tiles[i].height()});
    bind(gpu);
}

// Must run again after upload_textures or after analyses are adopted, because the old groups still
// refer to the earlier resources. A changed tone curve rewrites its existing texture and needs no
// new groups.
void Develop::bind(const GpuContext& gpu) {
    bind_groups_.clear();
    auto lut_view = lut_texture_.create_view();
    auto curve_view = curve_texture_.create_view();
    for (const auto& t : tiles_) {
        bind_groups_.push_back(gpu.device.create_bind_group(
            {"develop",
             layout_,
             {{0, t.input_view},
              {1, t.output_view},
              {2, gpu::BufferBinding{develop_buffer_}},
              {3, gpu::BufferBinding{tile_origins_, 0, sizeof(utils::Tile)}},
              {4, clarity_.view},
              {5, sampler_},
              {6, lut_view},
              {7, haze_.view},
              {8, gpu::BufferBinding{haze_.airlight}},
              {9, curve_view}}}));
    }
}

void Develop::upload_textures(const GpuContext& gpu, const std::shared_ptr<const Lut>& look) {
    // The LUT's edge length can change, so each call creates a new texture instead of rewriting
    // the old one.
    const std::uint32_t n = look ? look->size : 2;
    lut_texture_ = gpu.device.create_texture({"develop_lut",
                                              {n, n, n},
                                              1,
                                              1,
                                              gpu::TextureDimension::d3,
                                              gpu::TextureFormat::rgba32float,
                                              gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
    if (look) {
        const std::size_t entries = std::size_t{n} * n * n;
        std::vector<float> texels(entries * 4);
        // Expands RGB triples to RGBA texels. The second condition stops at the last complete
        // triple, so data that is too short leaves the remaining texels at zero instead of reading
        // past its end.
        for (std::size_t i = 0; i < entries && i * 3 + 2 < look->data.size(); ++i) {
            texels[i * 4 + 0] = look->data[i * 3 + 0];
            texels[i * 4 + 1] = look->data[i * 3 + 1];
            texels[i * 4 + 2] = look->data[i * 3 + 2];
            texels[i * 4 + 3] = 1.0f;
        }
        // A texel is four 32-bit floats, 16 bytes, so a LUT of edge 33 has rows of 528 bytes and
        // 33 rows per layer.
        gpu.queue.write_texture({lut_texture_, 0, {}}, std::as_bytes(std::span(texels)), {0, n * 16, n}, {n, n, n});
    }
    // Encode compares this pointer, not the LUT's contents. Holding a share also keeps the address
    // from being reused by another LUT, which would then pass for the one already uploaded.
    lut_ = look;
}

void Develop::write_texture(const GpuContext& gpu, const vantrel_core::edit::ToneCurve& curve) {
    // The table must hold kTableSize RGBA float texels, 16 bytes each, to fill the one-dimensional
    // texture exactly.
    const auto table = ops::tone_curve::bake_table(curve);
    gpu.queue.write_texture({curve_texture_, 0, {}}, std::as_bytes(std::span(table)),
                            {0, ops::tone_curve::kTableSize * 16, 1}, {ops::tone_curve::kTableSize, 1, 1});
}

// Both analyses are always made together, because one flag stands for the two of them.
void Develop::refresh_analysis(const GpuContext& gpu) {
    clarity_.encode(gpu);
    haze_.encode(gpu);
    analysis_current_ = true;
}

void Develop::analyse(const GpuContext& gpu) {
    // Marking them stale puts the work off until an encode reads them, so unless they are shared,
    // a new input costs no analysis while dehaze and clarity are off.
    analysis_current_ = false;
    // Another stage reads this analysis whenever it renders: it stays current.
    if (shared_out_) refresh_analysis(gpu);
}

void Develop::share_analysis(const GpuContext& gpu, Develop& other) {
    // Nothing in this class clears the flag again, so from now on the other stage refreshes in
    // every analyse call, even while its own dehaze and clarity are off.
    other.shared_out_ = true;
    // The other stage may not have needed its analyses yet, so they are brought up to date before
    // they are adopted.
    if (!other.analysis_current_) other.refresh_analysis(gpu);
    clarity_.adopt_shared(other.clarity_);
    haze_.adopt_shared(other.haze_);
    analysis_current_ = true;  // the other stage keeps it current
    // The existing groups were built with this stage's own analyses at bindings 4, 7 and 8.
    bind(gpu);
}

void Develop::encode(const GpuContext& gpu, const Parameters& p) {
    if (p.look != lut_) {
        upload_textures(gpu, p.look);
        bind(gpu);
    }
    if (!(p.tone_curve == curve_)) {
        write_texture(gpu, p.tone_curve);
        curve_ = p.tone_curve;
    }
    // Read at each encode so that the scales belong to the analyses now in use, adopted ones
    // included.
    uniform_context_.clarity_scale = clarity_.step;
    uniform_context_.haze_scale = haze_.step;
    const DevelopUniform record = uniform_record(p, uniform_context_);
    // Only a variant with dehaze or clarity reads the analyses: they are made when one does.
    if ((variant_of(record) & 1) && !analysis_current_) refresh_analysis(gpu);
    // Queue writes take effect before work submitted after them, so the pass below reads this
    // record.
    gpu.queue.write_record(develop_buffer_, 0, record);

    auto encoder = gpu.device.create_command_encoder("develop");
    auto pass = encoder.begin_compute_pass("develop");
    pass.set_pipeline(pipeline_for(gpu, record));
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // Must match the spacing at which tile_uniforms laid out the records: tile 3 starts at
        // three times kUniformSlot.
        const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
        pass.set_bind_group(0, bind_groups_[i], std::span(&offset, 1));
        // Rounds up to whole groups of 16 by 16 pixels, which has to be the shader's group size. A
        // tile 1000 pixels wide takes 63 groups covering 1008, so the last group reaches past the
        // tile's edge.
        pass.dispatch_workgroups((tiles_[i].width + 15) / 16, (tiles_[i].height + 15) / 16, 1);
    }
    pass.end();
    gpu.queue.submit(encoder.finish());
}

void Develop::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    // The haze analysis appears by name only, and the LUT only as present or absent, without its
    // values.
    DebugRecord(out, "Develop")
        .field("pipeline", debug_each(pipelines_, [](DebugOut& o, const auto& entry) {
            DebugSequence(o, "(", ")").entry(entry.first).entry(entry.second).finish();
        }))
        .field("layout", layout_)
        .field("develop_buffer", develop_buffer_)
        .field("tile_origins", tile_origins_)
        .field("sampler", sampler_)
        .field("clarity", clarity_)
        .field("haze", DebugName{"HazeBase"})
        .field("image_size", std::array{uniform_context_.image_size[0], uniform_context_.image_size[1]})
        .field("resolution_scale", uniform_context_.resolution_scale)
        .field("tiles", debug_each(tiles_, [](DebugOut& o, const TileBinding& t) {
            DebugRecord(o, "TileBinding")
                .field("input_view", t.input_view)
                .field("output_view", t.output_view)
                .field("width", t.width)
                .field("height", t.height)
                .finish();
        }))
        .field("bind_groups", bind_groups_)
        .field("lut_texture", lut_texture_)
        .field("lut", DebugName{lut_ ? "Some(Lut)" : "None"})
        .field("curve_texture", curve_texture_)
        .field("curve", curve_)
        .finish();
}

}  // namespace irisel::develop
