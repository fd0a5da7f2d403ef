#pragma once
// RAW development on the GPU: every prepared block runs the pass schedule into its output tile,
// all at once (run_all) or a few blocks per poll while the caller keeps drawing (start, poll_step).
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/buffer/input_buffer.hpp"
#include "engine/context.hpp"
#include "engine/errors.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "engine/pipeline/pipeline_error.hpp"
#include "engine/raw/develop/prepare.hpp"
#include "engine/raw/develop/schedule.hpp"

namespace irisel::raw {

inline constexpr std::uint64_t kStepSlot = 256;

struct RawDevelopEngine {
    Schedule schedule;
    std::vector<gpu::ComputePipeline> pipelines;  // one per schedule pipeline name
    std::optional<gpu::ComputePipeline> prepare_unclipped;  // "prepare" of a block without clipped samples
    gpu::Buffer block_buffer;                     // "raw_block"
    gpu::Buffer pattern;                          // "raw_pattern"
    gpu::Texture cfa;                             // "raw_cfa": the block's samples as r32float
    gpu::Buffer rgb, aux, scalar, counts;         // "raw_rgb", "raw_aux", "raw_scalar", "raw_counts"
    gpu::Texture ratio_grid;                      // "raw_ratio_grid": six texels per cell
    // X-Trans planes: "raw_direction_planes", "raw_scores", "raw_samples", "raw_counts_image",
    // "raw_derivatives", "raw_pattern_table".
    gpu::Texture direction_planes, scores, samples, counts_image, derivatives, pattern_table;
    gpu::Buffer steps;                            // "raw_steps"
    gpu::Texture planes;                          // "raw_planes": a Bayer block's planes, stacked
    gpu::Texture clipped;                         // "raw_clipped": a Bayer block's samples that may be clipped
    gpu::BindGroupLayout main_layout, output_layout, step_layout;
    gpu::BindGroup main_group, step_group;
    std::shared_ptr<buffer::InputBuffer> output;
    std::vector<gpu::BindGroup> output_groups;  // "raw_output_tile", one per output tile
};

class RawDevelop {
public:
    static std::expected<PreparedRaw, RawError> prepare(const RawInput& input) { return raw::prepare(input); }
    static void add_pass(Schedule& schedule, const std::string& name, std::optional<Step> step = std::nullopt) {
        raw::add_pass(schedule, name, step);
    }
    static RawDevelopEngine build_schedule(const GpuContext& gpu, const PreparedRaw& prepared);
    static void encode_step(RawDevelopEngine& engine, const GpuContext& gpu, const PreparedBlock& block);
    static buffer::InputBuffer run_all(const GpuContext& gpu, const PreparedRaw& prepared);

    static RawDevelop start(const GpuContext& gpu, PreparedRaw prepared);
    // True when the development is complete; submits max(n, 1) blocks once the last batch finished.
    bool poll_step(const GpuContext& gpu, std::size_t n);

    bool has_engine() const { return engine_.has_value(); }
    std::size_t next_block() const { return next_; }
    std::size_t block_count() const { return prepared_.blocks.size(); }
    SensorLayout layout() const { return prepared_.layout; }
    std::pair<std::uint32_t, std::uint32_t> output_size() const { return {prepared_.width, prepared_.height}; }
    // The developed image once complete; none for a development that got no GPU memory.
    std::shared_ptr<buffer::InputBuffer> output() const { return engine_ ? engine_->output : nullptr; }

private:
    RawDevelop() = default;
    PreparedRaw prepared_;
    std::optional<RawDevelopEngine> engine_;
    std::size_t next_ = 0;
    WorkDoneFlag done_ = std::make_shared<std::atomic<bool>>(true);
};

// Pipeline::from_raw_source: the whole RAW developed at once as a pipeline's input.
std::expected<pipeline::Pipeline, pipeline::PipelineError> pipeline_from_raw_source(const GpuContext& context,
                                                                                    const PreparedRaw& prepared);
// Pipeline::from_stepped_development: the finished development as a pipeline's input.
std::expected<pipeline::Pipeline, OutOfGpuMemory> pipeline_from_stepped_development(const GpuContext& context,
                                                                                    const RawDevelop& development);

}  // namespace irisel::raw
