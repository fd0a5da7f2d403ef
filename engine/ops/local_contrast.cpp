/*
 * Runs two small compute analyses of a tiled input, one for local contrast and one for haze. The
 * constructors do the lasting work: they size a low-resolution grid, make two textures A and B,
 * write the uniform records and bind one group per pass. encode() then builds its pipelines once,
 * reduces all input tiles into A, and bounces between A and B so that the result ends in A, the
 * texture behind the public view. After adopt_shared() the view belongs to another base and
 * encode() returns at once.
 */
#include "engine/ops/local_contrast.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <cstring>
#include <string>

#include "engine/glsl.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops {
namespace {

// Both usages are needed because the passes swap roles: a texture written as storage by one pass
// is sampled by the next. The third element of low is not used for the size.
gpu::Texture analysis_texture(const GpuContext& context, const std::string& label, const std::array<std::uint32_t, 3>& low) {
    return context.device.create_texture({label,
                                          {low[0], low[1], 1},
                                          1,
                                          1,
                                          gpu::TextureDimension::d2,
                                          gpu::TextureFormat::rgba16float,
                                          gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding});
}

// The binding numbers must match those in analysis_group and in the shaders. With airlight set,
// the layout has a fourth binding, and each group made from it must supply that buffer too.
std::vector<gpu::BindGroupLayoutEntry> analysis_entries(bool airlight) {
    gpu::BindGroupLayoutEntry source{0, gpu::ShaderStage::compute};
    source.texture = gpu::TextureBindingLayout{gpu::SampleType::float_unfilterable, gpu::ViewDimension::d2, false};
    gpu::BindGroupLayoutEntry target{1, gpu::ShaderStage::compute};
    target.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{2, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    std::vector<gpu::BindGroupLayoutEntry> entries{source, target, params};
    if (airlight) {
        gpu::BindGroupLayoutEntry words{3, gpu::ShaderStage::compute};
        words.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::storage, false, 0};
        entries.push_back(words);
    }
    return entries;
}

// Record i starts at byte i * kUniformSlot, the same offset that analysis_group binds. The two
// must change together, or a pass reads another pass's record.
void write_record(const GpuContext& context, const gpu::Buffer& buffer, std::size_t slot, const AnalysisTile& record) {
    context.queue.write_record(buffer, slot * utils::kUniformSlot, record);
}

// The slot's offset is fixed in the group, so each pass needs a group of its own. Pass airlight
// exactly when the layout was built with analysis_entries(true), since a group must fill every
// binding of its layout.
gpu::BindGroup analysis_group(const GpuContext& context, const std::string& label, const gpu::BindGroupLayout& layout,
                              const gpu::TextureView& source, const gpu::TextureView& target, const gpu::Buffer& params,
                              std::size_t slot, const gpu::Buffer* airlight = nullptr) {
    std::vector<gpu::BindGroupEntry> entries{
        {0, source}, {1, target}, {2, gpu::BufferBinding{params, slot * utils::kUniformSlot, sizeof(AnalysisTile)}}};
    if (airlight) entries.push_back({3, gpu::BufferBinding{*airlight}});
    return context.device.create_bind_group({label, layout, std::move(entries)});
}

gpu::ComputePipeline pass_pipeline(const GpuContext& context, const char* label, std::string_view shared,
                                   std::string_view entry, const gpu::BindGroupLayout& layout) {
    // The pieces are joined in this order, and GLSL needs a name declared before its use: common
    // code first, then the code shared by one analysis, then the pass's own main.
    const std::string_view pieces[] = {glsl::color_common, glsl::analysis, shared, entry};
    auto module = utils::shader_module(context, label, pieces);
    return utils::compute_pipeline(context, label, module, "main", {layout});
}

// Division rounded up, so a partly filled group at the edge still runs: 17 pixels in groups of 8
// give (17 + 7) / 8 = 3. Zero pixels give zero groups.
std::uint32_t groups_of(std::uint32_t n, std::uint32_t size) { return (n + size - 1) / size; }

}  // namespace

// Prepares everything but the pipelines and submits no GPU work; the texture holds no analysis
// until encode() has run.
LocalContrastBase::LocalContrastBase(const GpuContext& context, const buffer::InputBuffer& input) {
    const auto grid = tile_grid(input, kAnalysisTarget);
    low = grid.low;
    step = grid.step;
    auto a = analysis_texture(context, "local_contrast_a", low);
    auto b = analysis_texture(context, "local_contrast_b", low);
    auto a_view = a.create_view();
    auto b_view = b.create_view();
    layout_ = context.device.create_bind_group_layout("local_contrast", analysis_entries(false));
    const auto& layout = layout_;

    // Slots 0 to n - 1 hold the tile records and the last two the blur passes: three tiles make
    // five slots, with the blurs at 3 and 4.
    const std::size_t n = input.tiles.size();
    auto params = context.device.create_buffer({"local_contrast_params", (n + 2) * utils::kUniformSlot,
                                                gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    // The bound covers both lists, as the loop indexes the input's tiles and the grid's records
    // with the same i. The blur slots start at n in either case.
    for (std::size_t i = 0; i < std::min(n, grid.tiles.size()); ++i) {
        write_record(context, params, i, grid.tiles[i]);
        tile_groups_.push_back({analysis_group(context, "local_contrast", layout, input.tiles[i].texture.create_view(),
                                               a_view, params, i),
                                {groups_of(grid.tiles[i].count[0], 8), groups_of(grid.tiles[i].count[1], 8)}});
    }
    write_record(context, params, n, grid.whole(0));
    write_record(context, params, n + 1, grid.whole(1));
    // A to B, then B back to A. The number of full-size passes has to stay even, because view is
    // made from A and an odd count would leave the last result in B.
    blur_groups_[0] = analysis_group(context, "local_contrast", layout, a_view, b_view, params, n);
    blur_groups_[1] = analysis_group(context, "local_contrast", layout, b_view, a_view, params, n + 1);
    texture = a;
    view = a_view;
}

void LocalContrastBase::encode(const GpuContext& context) {
    if (shared) return;
    // The state of downsample_ stands for both pipelines, so they must be made together in this
    // block. Later calls reuse them.
    if (!downsample_.state()) {
        downsample_ =
            pass_pipeline(context, "downsample", glsl::local_contrast, glsl::local_contrast_downsample, layout_);
        blur_ = pass_pipeline(context, "blur", glsl::local_contrast, glsl::local_contrast_blur, layout_);
    }
    auto encoder = context.device.create_command_encoder("local_contrast");
    auto pass = encoder.begin_compute_pass("local contrast analysis");
    pass.set_pipeline(downsample_);
    // Every tile is reduced into A before the first blur dispatch. The blur works on the whole
    // grid, so it would otherwise read areas of A that are not yet filled for this run.
    for (const auto& t : tile_groups_) {
        pass.set_bind_group(0, t.group);
        pass.dispatch_workgroups(t.workgroups[0], t.workgroups[1], 1);
    }
    pass.set_pipeline(blur_);
    for (const auto& group : blur_groups_) {
        pass.set_bind_group(0, group);
        // One dispatch covers the whole grid, in groups of 16 pixels rather than the 8 used for
        // the tiles. These sizes must agree with the local sizes in the shaders; a grid 1000 wide
        // takes 1015 / 16 = 63 groups.
        pass.dispatch_workgroups(groups_of(low[0], 16), groups_of(low[1], 16), 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

// Takes over the other base's handles, so whatever that base encodes later is seen here as well,
// and its encode() must be submitted before this view is read. low and step are not copied: they
// keep the values from this base's own input and describe the adopted texture only if both inputs
// gave the same grid.
void LocalContrastBase::adopt_shared(const LocalContrastBase& other) {
    texture = other.texture;
    view = other.view;
    shared = true;
}

HazeBase::HazeBase(const GpuContext& context, const buffer::InputBuffer& input) {
    const auto grid = tile_grid(input, kAnalysisTarget);
    low = grid.low;
    step = grid.step;
    texture_a_ = analysis_texture(context, "haze_a", low);
    texture_b_ = analysis_texture(context, "haze_b", low);
    auto a_view = texture_a_.create_view();
    auto b_view = texture_b_.create_view();
    // Two 32-bit words that the shaders write as storage; copy_dst is there so that encode() can
    // clear them.
    airlight = context.device.create_buffer(
        {"haze_airlight", 8, gpu::BufferUsage::storage | gpu::BufferUsage::copy_dst, false});
    layout_ = context.device.create_bind_group_layout("haze", analysis_entries(true));
    const auto& layout = layout_;

    const std::size_t n = input.tiles.size();
    // After the n tile records come six more, one for each entry of passes_.
    auto params = context.device.create_buffer({"haze_params", (n + 6) * utils::kUniformSlot,
                                                gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    for (std::size_t i = 0; i < std::min(n, grid.tiles.size()); ++i) {
        write_record(context, params, i, grid.tiles[i]);
        tile_groups_.push_back({analysis_group(context, "haze", layout, input.tiles[i].texture.create_view(), a_view,
                                               params, i, &airlight),
                                {groups_of(grid.tiles[i].count[0], 8), groups_of(grid.tiles[i].count[1], 8)}});
    }
    // Even k binds A as source and B as target, odd k the reverse, and the argument to whole()
    // alternates in step with them. Pass k reads slot n + k, so the record and the direction of a
    // group always belong together.
    for (std::size_t k = 0; k < 6; ++k) {
        write_record(context, params, n + k, grid.whole(static_cast<std::uint32_t>(k % 2)));
        const bool forward = k % 2 == 0;  // A → B, then B → A
        passes_[k] = analysis_group(context, "haze", layout, forward ? a_view : b_view, forward ? b_view : a_view,
                                    params, n + k, &airlight);
    }
    view = a_view;
}

// Like the local contrast analysis, but with a longer chain of passes and the airlight buffer as a
// second result. All five pipelines are made together, guarded by the state of downsample_ alone.
void HazeBase::encode(const GpuContext& context) {
    if (shared) return;
    if (!downsample_.state()) {
        downsample_ = pass_pipeline(context, "downsample", glsl::haze, glsl::haze_downsample, layout_);
        erode_ = pass_pipeline(context, "erode", glsl::haze, glsl::haze_erode, layout_);
        pick_airlight_ = pass_pipeline(context, "pick_airlight", glsl::haze, glsl::haze_pick_airlight, layout_);
        dilate_ = pass_pipeline(context, "dilate", glsl::haze, glsl::haze_dilate, layout_);
        blur_ = pass_pipeline(context, "blur", glsl::haze, glsl::haze_blur, layout_);
    }
    // The buffer keeps its contents between runs, so the last airlight is cleared first. A queue
    // write takes effect before command buffers submitted after it, so the passes below start from
    // zeros.
    const std::byte zeros[8]{};
    context.queue.write_buffer(airlight, 0, zeros);
    auto encoder = context.device.create_command_encoder("haze");
    auto pass = encoder.begin_compute_pass("haze analysis");
    pass.set_pipeline(downsample_);
    for (const auto& t : tile_groups_) {
        pass.set_bind_group(0, t.group);
        pass.dispatch_workgroups(t.workgroups[0], t.workgroups[1], 1);
    }
    const std::uint32_t gx = groups_of(low[0], 16), gy = groups_of(low[1], 16);
    // Seven dispatches share six groups. Erosion goes A to B to A; the airlight pick then reads
    // the eroded A through group 2. Since A is only its source, the first dilation can use group 2
    // again and still start from the eroded values. Dilation and blur each return to A, so the
    // chain ends in the texture that view shows. A reordering must keep this alternation.
    const std::pair<const gpu::ComputePipeline*, int> order[] = {
        {&erode_, 0}, {&erode_, 1}, {&pick_airlight_, 2}, {&dilate_, 2}, {&dilate_, 3}, {&blur_, 4}, {&blur_, 5}};
    for (const auto& [pipeline, group] : order) {
        pass.set_pipeline(*pipeline);
        pass.set_bind_group(0, passes_[group]);
        pass.dispatch_workgroups(gx, gy, 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

// The view and the airlight come from one analysis and are therefore taken together. The bind
// groups still refer to this base's own textures and buffer, which does no harm because encode()
// stops at shared.
void HazeBase::adopt_shared(const HazeBase& other) {
    view = other.view;
    airlight = other.airlight;
    shared = true;
}

// Fields appear in the order given here, not in declaration order, and layout_ is left out. The
// tile groups are written by a lambda that copies the plain array of workgroup counts into a
// std::array for field().
void LocalContrastBase::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    DebugRecord(out, "LocalContrastBase")
        .field("texture", texture)
        .field("view", view)
        .field("step", step)
        .field("downsample", downsample_)
        .field("blur", blur_)
        .field("tile_groups", debug_each(tile_groups_, [](DebugOut& o, const AnalysisDispatch& d) {
            DebugRecord(o, "AnalysisDispatch")
                .field("group", d.group)
                .field("workgroups", std::array{d.workgroups[0], d.workgroups[1]})
                .finish();
        }))
        .field("blur_groups", blur_groups_)
        .field("low", low)
        .field("shared", shared)
        .finish();
}

}  // namespace irisel::ops
