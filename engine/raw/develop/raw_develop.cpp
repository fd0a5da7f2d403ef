#include "engine/raw/develop/raw_develop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstring>
#include <map>
#include <thread>

#include <fmt/chrono.h>
#include <tbb/parallel_for.h>

#include "base/log.hpp"
#include "engine/raw_glsl.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::raw {
namespace {

// The Bayer shader's planes: samples, three discriminators, red, green and blue (raw_bayer.glsl).
constexpr std::uint32_t kPlaneSide = 564;
constexpr std::uint32_t kBayerPlanes = 7;
static_assert(kPlaneSide * kPlaneSide == kPlaneElements);

template <class T>
std::span<const std::byte> bytes_of(const T& value) {
    return std::as_bytes(std::span(&value, 1));
}

gpu::BindGroupLayoutEntry buffer_entry(std::uint32_t binding, gpu::BufferBindingType type, bool dynamic = false) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.buffer = gpu::BufferBindingLayout{type, dynamic, 0};
    return e;
}

gpu::BindGroupLayoutEntry image_entry(std::uint32_t binding, gpu::TextureFormat format, gpu::ViewDimension dimension,
                                      gpu::StorageAccess access = gpu::StorageAccess::read_write) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.storage_texture = gpu::StorageTextureBindingLayout{access, format, dimension};
    return e;
}

gpu::Buffer make_buffer(const GpuContext& gpu, const char* label, std::uint64_t size, std::uint32_t usage) {
    return gpu.device.create_buffer({label, size, usage, false});
}

const char* layout_name(SensorLayout layout) {
    switch (layout) {
        case SensorLayout::Bayer: return "Bayer";
        case SensorLayout::XTrans: return "X-Trans";
        case SensorLayout::Linear: return "linear";
    }
    return "";
}

std::string_view entry_piece(const std::string& pass) {
    static const std::map<std::string, std::string_view> entries{
        {"prepare", glsl::entry_prepare},
        {"discriminators", glsl::entry_discriminators},
        {"green_at_red_blue", glsl::entry_green_at_red_blue},
        {"red_blue_at_red_blue", glsl::entry_red_blue_at_red_blue},
        {"red_blue_at_green", glsl::entry_red_blue_at_green},
        {"write_output", glsl::entry_write_output},
        {"pairs_prepare", glsl::entry_pairs_prepare},
        {"pairs_prepare_unclipped", glsl::entry_pairs_prepare_unclipped},
        {"columns_discriminators", glsl::entry_columns_discriminators},
        {"columns_red_blue_at_red_blue", glsl::entry_columns_red_blue_at_red_blue},
        {"columns_red_blue_at_green", glsl::entry_columns_red_blue_at_green},
        {"green_range", glsl::entry_green_range},
        {"interpolate_green", glsl::entry_interpolate_green},
        {"solitary_green", glsl::entry_solitary_green},
        {"red_and_blue", glsl::entry_red_and_blue},
        {"green_blocks", glsl::entry_green_blocks},
        {"green_blocks_and_copy", glsl::entry_green_blocks_and_copy},
        {"recalculate_green", glsl::entry_recalculate_green},
        {"store_green", glsl::entry_store_green},
        {"derivatives", glsl::entry_derivatives},
        {"homogeneity", glsl::entry_homogeneity},
    };
    return entries.at(pass);
}

// The pieces of one pass's module: the shared definitions, the layout's shader and the entry (the
// pair form where the schedule runs over pairs and the pass has one, or its column walk).
std::vector<std::string_view> module_pieces(SensorLayout layout, const std::string& pass, bool pairs, bool columns) {
    if (columns)
        return {glsl::color_common, glsl::raw_common, glsl::raw_bayer, glsl::raw_bayer_columns,
                entry_piece("columns_" + pass)};
    const bool paired = pairs && pass != "write_output";
    return {glsl::color_common, glsl::raw_common, layout == SensorLayout::XTrans ? glsl::raw_xtrans : glsl::raw_bayer,
            entry_piece(paired ? "pairs_" + pass : pass)};
}

// The strip height of the column walk, as raw_bayer_columns.glsl reckons it: about 128 rows, even.
std::uint32_t column_strip(std::uint32_t height) {
    const std::uint32_t strips = (height + 127) / 128;
    return (((height + strips - 1) / strips) + 1) & ~1u;
}

// The place of a sample in the list of clipped samples: x + y · 1024, exact as a float.
constexpr std::uint32_t kListRowShift = 10;
static_assert(kPlaneSide < (1u << kListRowShift));

// The samples that may reach their colour's clipping level (normalised, white balanced): the
// highlight reconstruction has to run there, and only there. A small margin keeps the test on
// the safe side of the shader's rounding; an odd record lists the whole block.
std::vector<float> clipped_samples(const PreparedBlock& block) {
    const Block& u = block.uniform;
    double lowest = std::numeric_limits<double>::infinity();
    bool whole = false;
    for (int c = 0; c < 3; ++c) {
        const double range = double{u.levels[0]} - u.black[c];
        const double raw = u.black[c] + double{u.clip[c]} / u.wb[c] * range;
        if (!(range > 0) || !(u.wb[c] > 0) || !(u.clip[c] > 0) || std::isnan(raw)) whole = true;
        else lowest = std::min(lowest, raw);
    }
    const double reach = whole ? -std::numeric_limits<double>::infinity() : lowest * (1.0 - 1e-4) - 1.0;
    std::vector<float> list;
    for (std::int32_t y = 0; y < block.padded_height; ++y) {
        const auto* row = block.cfa_data.data() + static_cast<std::size_t>(y) * block.padded_width;
        for (std::int32_t x = 0; x < block.padded_width; ++x)
            if (row[x] >= reach) list.push_back(static_cast<float>(x + (y << kListRowShift)));
    }
    return list;
}

}  // namespace

RawDevelopEngine RawDevelop::build_schedule(const GpuContext& gpu, const PreparedRaw& prepared) {
    glsl::register_raw_shaders();
    RawDevelopEngine e;
    // The blocks' output areas tile the image: "write_output" writes every pixel once.
    e.output =
        std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::empty(gpu, prepared.width, prepared.height, true));
    e.schedule = schedule_for(prepared.layout, regular_bayer(prepared.cfa));

    namespace BufferUsage = gpu::BufferUsage;
    const auto storage = BufferUsage::storage;
    e.block_buffer = make_buffer(gpu, "raw_block", sizeof(Block), BufferUsage::uniform | BufferUsage::copy_dst);
    e.pattern = make_buffer(gpu, "raw_pattern", 720, storage | BufferUsage::copy_dst);
    e.cfa = gpu.device.create_texture({"raw_cfa", {(kPlaneSide + 3) / 4, kPlaneSide, 1}, 1, 1, gpu::TextureDimension::d2,
                                       gpu::TextureFormat::rgba16uint,
                                       gpu::TextureUsage::storage_binding | gpu::TextureUsage::copy_dst});
    // Both layouts keep their planes in images ("raw_planes" for Bayer; "raw_direction_planes",
    // "raw_scores", "raw_samples", "raw_counts_image", "raw_derivatives" for X-Trans; only formats
    // every device can store). No pass reads or writes the old plane buffers any more: they stay
    // bound as stubs, so that 65 MB are neither allocated nor cleared for every development.
    const bool xtrans = prepared.layout == SensorLayout::XTrans;
    const std::uint64_t stub = 16;
    e.rgb = make_buffer(gpu, "raw_rgb", stub, storage);
    e.aux = make_buffer(gpu, "raw_aux", stub, storage);
    e.scalar = make_buffer(gpu, "raw_scalar", stub, storage);
    e.counts = make_buffer(gpu, "raw_counts", stub, storage);
    auto plane_image = [&](const char* label, gpu::TextureFormat format, std::uint32_t layers) {
        const std::uint32_t side = xtrans ? kPlaneSide : 1;
        return gpu.device.create_texture({label, {side, side, xtrans ? layers : 1u}, 1, 1, gpu::TextureDimension::d2, format,
                                          gpu::TextureUsage::storage_binding});
    };
    e.direction_planes = plane_image("raw_direction_planes", gpu::TextureFormat::rgba32float, 8);
    e.scores = plane_image("raw_scores", gpu::TextureFormat::r32float, 4);
    e.derivatives = plane_image("raw_derivatives", gpu::TextureFormat::rgba32float, 2);
    // The pattern as a small image: the hexagon offsets by 3 x 3 place (row) and number
    // (column), then the 6 x 6 colours from row 9.
    e.pattern_table = gpu.device.create_texture({"raw_pattern_table", {8, 15, 1}, 1, 1, gpu::TextureDimension::d2,
                                                 gpu::TextureFormat::rgba32float,
                                                 gpu::TextureUsage::storage_binding | gpu::TextureUsage::copy_dst});
    e.samples = plane_image("raw_samples", gpu::TextureFormat::rgba32float, 1);
    e.counts_image = plane_image("raw_counts_image", gpu::TextureFormat::rgba32float, 1);
    const auto& cells = prepared.ratio_grid.cells;
    // The grid as an image: six texels per cell, ratios[0..2] then weights[0..2].
    const auto& grid = prepared.ratio_grid;
    const bool has_grid = !cells.empty() && cells.size() == std::size_t{grid.columns} * grid.rows;
    const std::uint32_t grid_width = has_grid ? 6 * grid.columns : 6, grid_height = has_grid ? grid.rows : 1;
    e.ratio_grid = gpu.device.create_texture({"raw_ratio_grid", {grid_width, grid_height, 1}, 1, 1, gpu::TextureDimension::d2,
                                              gpu::TextureFormat::rgba32float,
                                              gpu::TextureUsage::storage_binding | gpu::TextureUsage::copy_dst});
    e.steps = make_buffer(gpu, "raw_steps", kStepSlot * e.schedule.slots.size(), BufferUsage::uniform | BufferUsage::copy_dst);

    static_assert(sizeof(highlights::RatioCell) == 6 * 16);
    if (has_grid)
        gpu.queue.write_texture({e.ratio_grid, 0, {}}, std::as_bytes(std::span(cells)), {0, grid_width * 16, grid_height},
                                {grid_width, grid_height, 1});
    struct PatternRecord {
        std::uint32_t colors[36];
        std::int32_t allhex[72][2];
    } pattern{};
    static_assert(sizeof(PatternRecord) == 720);
    RawInput shape;
    shape.layout = prepared.layout;
    shape.cfa = prepared.cfa;
    const auto colors = pattern_6x6(shape);
    for (int i = 0; i < 36; ++i) pattern.colors[i] = colors[i];
    for (int i = 0; i < 72; ++i) pattern.allhex[i][0] = prepared.allhex[i][0], pattern.allhex[i][1] = prepared.allhex[i][1];
    gpu.queue.write_buffer(e.pattern, 0, bytes_of(pattern));
    std::array<std::array<float, 4>, 8 * 15> table{};
    for (std::size_t i = 0; i < 72; ++i)
        table[i] = {static_cast<float>(prepared.allhex[i][0]), static_cast<float>(prepared.allhex[i][1]), 0, 0};
    for (std::size_t i = 0; i < 36; ++i) table[(9 + i / 6) * 8 + i % 6][0] = static_cast<float>(colors[i]);
    gpu.queue.write_texture({e.pattern_table, 0, {}}, std::as_bytes(std::span(table)), {0, 8 * 16, 15}, {8, 15, 1});

    // Only Bayer reads these planes: X-Trans gets a 1 x 1 stub, as Bayer does for the images above.
    const std::uint32_t bayer_side = xtrans ? 1 : kPlaneSide;
    e.clipped = gpu.device.create_texture({"raw_clipped", {bayer_side, bayer_side, 1}, 1, 1, gpu::TextureDimension::d2,
                                           gpu::TextureFormat::r32float,
                                           gpu::TextureUsage::storage_binding | gpu::TextureUsage::copy_dst});
    e.planes = gpu.device.create_texture({"raw_planes",
                                            {bayer_side, bayer_side * (xtrans ? 1 : kBayerPlanes), 1},
                                            1,
                                            1,
                                            gpu::TextureDimension::d2,
                                            gpu::TextureFormat::r32float,
                                            gpu::TextureUsage::storage_binding});
    using gpu::BufferBindingType;
    e.main_layout = gpu.device.create_bind_group_layout(
        "raw_main", {buffer_entry(0, BufferBindingType::uniform), buffer_entry(1, BufferBindingType::read_only_storage),
                     image_entry(2, gpu::TextureFormat::rgba16uint, gpu::ViewDimension::d2, gpu::StorageAccess::read_only), buffer_entry(3, BufferBindingType::storage),
                     buffer_entry(5, BufferBindingType::storage), buffer_entry(6, BufferBindingType::storage),
                     buffer_entry(7, BufferBindingType::storage), image_entry(8, gpu::TextureFormat::rgba32float, gpu::ViewDimension::d2, gpu::StorageAccess::read_only),
                     image_entry(9, gpu::TextureFormat::r32float, gpu::ViewDimension::d2),
                     image_entry(10, gpu::TextureFormat::rgba32float, gpu::ViewDimension::d2_array),
                     image_entry(11, gpu::TextureFormat::r32float, gpu::ViewDimension::d2_array),
                     image_entry(12, gpu::TextureFormat::rgba32float, gpu::ViewDimension::d2),
                     image_entry(13, gpu::TextureFormat::rgba32float, gpu::ViewDimension::d2),
                     image_entry(14, gpu::TextureFormat::rgba32float, gpu::ViewDimension::d2_array),
                     image_entry(15, gpu::TextureFormat::rgba32float, gpu::ViewDimension::d2, gpu::StorageAccess::read_only),
                     image_entry(16, gpu::TextureFormat::r32float, gpu::ViewDimension::d2, gpu::StorageAccess::read_only)});
    gpu::BindGroupLayoutEntry output{0, gpu::ShaderStage::compute};
    output.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    e.output_layout = gpu.device.create_bind_group_layout("raw_output", {output});
    e.step_layout = gpu.device.create_bind_group_layout("raw_step", {buffer_entry(0, BufferBindingType::uniform, true)});
    e.main_group = gpu.device.create_bind_group({"raw_main",
                                                e.main_layout,
                                                {{0, gpu::BufferBinding{e.block_buffer}},
                                                 {1, gpu::BufferBinding{e.pattern}},
                                                 {2, e.cfa.create_view()},
                                                 {3, gpu::BufferBinding{e.rgb}},
                                                 {5, gpu::BufferBinding{e.aux}},
                                                 {6, gpu::BufferBinding{e.scalar}},
                                                 {7, gpu::BufferBinding{e.counts}},
                                                 {8, e.ratio_grid.create_view()},
                                                 {9, e.planes.create_view()},
                                                 {10, e.direction_planes.create_view({"raw_direction_planes", gpu::ViewDimension::d2_array})},
                                                 {11, e.scores.create_view({"raw_scores", gpu::ViewDimension::d2_array})},
                                                 {12, e.samples.create_view({"raw_samples", gpu::ViewDimension::d2})},
                                                 {13, e.counts_image.create_view({"raw_counts_image", gpu::ViewDimension::d2})},
                                                 {14, e.derivatives.create_view({"raw_derivatives", gpu::ViewDimension::d2_array})},
                                                 {15, e.pattern_table.create_view()},
                                                 {16, e.clipped.create_view()}}});
    e.step_group = gpu.device.create_bind_group({"raw_step", e.step_layout, {{0, gpu::BufferBinding{e.steps, 0, sizeof(Step)}}}});

    // GLSL has one entry point per module: each pass is its own module over the same pieces,
    // and its pipeline carries the pass's name. The pipelines compile side by side: on a software
    // device each compile is tens of milliseconds before the first block can start.
    const auto& names = e.schedule.pipelines;
    std::vector<gpu::ComputePipeline> compiled(names.size() + (e.schedule.pairs ? 1 : 0));
    // The pair passes write the output themselves (raw_bayer.glsl): their "write_output" is
    // never dispatched, so it isn't compiled either; nor is a step another one does.
    // The column walk knows each row's red or blue column when it is compiled.
    const std::uint32_t red_blue_first = pattern.colors[0] == 1 ? 1 : 0;
    tbb::parallel_for(std::size_t{0}, compiled.size(), [&](std::size_t i) {
        const bool unclipped = i == names.size();
        if (!unclipped && e.schedule.pairs && names[i] == "write_output") return;
        const auto step = std::find_if(e.schedule.steps.begin(), e.schedule.steps.end(),
                                       [&](const ScheduledStep& s) { return s.pipeline == i; });
        if (!unclipped && step != e.schedule.steps.end() && step->folded) return;
        const bool columns = !unclipped && step != e.schedule.steps.end() && step->columns;
        const auto pieces = module_pieces(prepared.layout, unclipped ? "prepare_unclipped" : names[i],
                                          unclipped || e.schedule.pairs, columns);
        auto module = utils::shader_module(gpu, "raw_develop", pieces);
        std::vector<gpu::PipelineConstant> constants;
        if (columns) constants.push_back({0, red_blue_first});
        compiled[i] = utils::compute_pipeline(gpu, unclipped ? "prepare" : names[i], module, "main",
                                              {e.main_layout, e.output_layout, e.step_layout}, std::move(constants));
    });
    if (e.schedule.pairs) {
        e.prepare_unclipped = std::move(compiled.back());
        compiled.pop_back();
    }
    e.pipelines = std::move(compiled);
    for (std::size_t i = 0; i < e.schedule.slots.size(); ++i)
        gpu.queue.write_buffer(e.steps, i * kStepSlot, bytes_of(e.schedule.slots[i]));
    for (const auto& tile : e.output->tiles)
        e.output_groups.push_back(
            gpu.device.create_bind_group({"raw_output_tile", e.output_layout, {{0, tile.texture.create_view()}}}));
    return e;
}

void RawDevelop::encode_step(RawDevelopEngine& e, const GpuContext& gpu, const PreparedBlock& block) {
    const auto width = static_cast<std::uint32_t>(block.padded_width);
    const auto height = static_cast<std::uint32_t>(block.padded_height);
    // Four samples a texel; the texels past a row's end hold zeros.
    const std::uint32_t quads = (width + 3) / 4;
    gpu.queue.write_texture_with({e.cfa, 0, {}}, {quads, height, 1}, [&](std::span<std::byte> rows, std::uint64_t stride) {
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<std::uint16_t*>(rows.data() + y * stride);
            std::memcpy(out, block.cfa_data.data() + std::size_t{y} * width, std::size_t{width} * 2);
            for (std::uint32_t x = width; x < quads * 4; ++x) out[x] = 0;
        }
    });
    // With the pair passes, "prepare" runs without the highlight reconstruction over the block and
    // with it over the listed samples that need it (their count in misc.w), writing the same
    // values again there. On a CPU device a branch costs every lane, so a box around the clipped
    // samples would pay the reconstruction for every sample in it.
    std::vector<float> clipped;
    if (e.prepare_unclipped) clipped = clipped_samples(block);
    const auto listed_rows = static_cast<std::uint32_t>((clipped.size() + kPlaneSide - 1) / kPlaneSide);
    if (!clipped.empty()) {
        clipped.resize(std::size_t{listed_rows} * kPlaneSide, 0.0f);
        gpu.queue.write_texture({e.clipped, 0, {}}, std::as_bytes(std::span(clipped)), {0, kPlaneSide * 4, listed_rows},
                                {kPlaneSide, listed_rows, 1});
    }
    Block uniform = block.uniform;
    uniform.misc[3] = static_cast<std::int32_t>(clipped.size());
    gpu.queue.write_buffer(e.block_buffer, 0, bytes_of(uniform));
    auto encoder = gpu.device.create_command_encoder("raw_block");
    auto pass = encoder.begin_compute_pass("raw_block");
    pass.set_bind_group(0, e.main_group);
    pass.set_bind_group(1, e.output_groups.at(block.tile));
    // w × h invocations in workgroups of 16 × 16, or 16 × 1 for rows of h invocations.
    auto dispatch = [&](const gpu::ComputePipeline& pipeline, std::size_t slot, std::uint32_t w, std::uint32_t h,
                        std::uint32_t group_height = 16) {
        pass.set_pipeline(pipeline);
        const std::uint32_t offset = static_cast<std::uint32_t>(slot * kStepSlot);
        pass.set_bind_group(2, e.step_group, std::span(&offset, 1));
        pass.dispatch_workgroups((w + 15) / 16, (h + group_height - 1) / group_height, 1);
    };
    for (const auto& step : e.schedule.steps) {
        if ((step.output && e.schedule.pairs) || step.folded) continue;
        if (step.columns) {  // a pair of columns and a strip of rows per invocation
            const auto strip = column_strip(height);
            dispatch(e.pipelines[step.pipeline], step.slot, (width + 1) / 2, (height + strip - 1) / strip, 1);
            continue;
        }
        std::uint32_t w = step.output ? block.dest_width : static_cast<std::uint32_t>(block.padded_width);
        std::uint32_t h = step.output ? block.dest_height : static_cast<std::uint32_t>(block.padded_height);
        if (step.pairs) w /= 2;  // padded widths are multiples of 6
        if (step.quads) w = (w + 1) / 2, h = (h + 1) / 2;
        if (step.cells) w = (w + 2) / 3, h = (h + 2) / 3;
        if (e.prepare_unclipped && step.pipeline == 0) {  // "prepare" is the first pipeline
            dispatch(*e.prepare_unclipped, step.slot, w / 2, h);  // a pair of samples per invocation
            if (listed_rows > 0) dispatch(e.pipelines[0], step.slot, kPlaneSide, listed_rows);
            continue;
        }
        dispatch(e.pipelines[step.pipeline], step.slot, w, h);
    }
    pass.end();
    gpu.queue.submit(encoder.finish());
}

buffer::InputBuffer RawDevelop::run_all(const GpuContext& gpu, const PreparedRaw& prepared) {
    const auto start = std::chrono::steady_clock::now();
    auto engine = build_schedule(gpu, prepared);
    // A block's samples wait in staging memory until the GPU has developed it: with a few blocks
    // queued at a time, later blocks reuse that memory (60 MB less at 24 MP) and the GPU still
    // always has the next block.
    constexpr std::size_t kQueuedBlocks = 8;
    std::vector<WorkDoneFlag> developed;
    developed.reserve(prepared.blocks.size());
    for (std::size_t i = 0; i < prepared.blocks.size(); ++i) {
        if (i >= kQueuedBlocks) {
            const auto& earlier = developed[i - kQueuedBlocks];
            while (!gpu.device.poll(false) && !earlier->load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        encode_step(engine, gpu, prepared.blocks[i]);
        developed.push_back(std::make_shared<std::atomic<bool>>(false));
        gpu.queue.on_submitted_work_done(work_done_callback(developed.back()));
    }
    base::log::debug("irisel::raw::develop", "Developed {}x{} RAW ({}) in {} blocks, submitted in {}", prepared.width,
                     prepared.height, layout_name(prepared.layout), prepared.blocks.size(),
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start));
    return std::move(*engine.output);
}

RawDevelop RawDevelop::start(const GpuContext& gpu, PreparedRaw prepared) {
    RawDevelop state;
    gpu.device.push_error_scope(gpu::ErrorFilter::out_of_memory);
    auto engine = build_schedule(gpu, prepared);
    auto error = gpu.device.pop_error_scope();
    if (error) {
        base::log::error("irisel", "Out of GPU memory for a {} × {} px image: {}", prepared.width, prepared.height,
                         error->message);
    } else {
        state.engine_ = std::move(engine);
    }
    state.prepared_ = std::move(prepared);
    return state;
}

bool RawDevelop::poll_step(const GpuContext& gpu, std::size_t n) {
    const std::size_t count = prepared_.blocks.size();
    if (!engine_ || next_ >= count) return true;
    gpu.device.poll(false);
    if (!done_->load()) return false;
    const std::size_t end = std::min(next_ + std::max<std::size_t>(n, 1), count);
    for (; next_ < end; ++next_) encode_step(*engine_, gpu, prepared_.blocks[next_]);
    done_->store(false);
    gpu.queue.on_submitted_work_done(work_done_callback(done_));
    return next_ >= count;
}

std::expected<pipeline::Pipeline, pipeline::PipelineError> pipeline_from_raw_source(const GpuContext& context,
                                                                                    const PreparedRaw& prepared) {
    auto image = std::make_shared<buffer::InputBuffer>(RawDevelop::run_all(context, prepared));
    return pipeline::Pipeline(context, std::move(image));
}

std::expected<pipeline::Pipeline, OutOfGpuMemory> pipeline_from_stepped_development(const GpuContext& context,
                                                                                    const RawDevelop& development) {
    auto image = development.output();
    if (!image) return std::unexpected(OutOfGpuMemory{development.output_size()});
    return pipeline::Pipeline(context, std::move(image));
}

}  // namespace irisel::raw
