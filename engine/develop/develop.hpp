#pragma once
// The "Develop" stage: every global adjustment of the develop parameters in one fused compute
// pass over the working image, tile by tile.
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "records/edit/develop_parameters.hpp"
#include "engine/context.hpp"
#include "engine/develop/develop_uniform.hpp"
#include "engine/lut/lut.hpp"
#include "engine/ops/local_contrast.hpp"
#include "engine/pipeline/image.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::develop {

class Develop {
public:
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = vantrel_core::edit::DevelopParameters;
    static constexpr std::string_view name = "Develop";

    Develop(const GpuContext& gpu, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& gpu, const Parameters& parameters);
    // The input changed: local contrast and haze are analysed again (each does nothing once
    // adopted from another stage), at the next encode that needs them.
    void analyse(const GpuContext& gpu);
    void share_analysis(const GpuContext& gpu, Develop& other);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters&) { return false; }
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters&) const { return 0.0f; }

    void bind(const GpuContext& gpu);
    void upload_textures(const GpuContext& gpu, const std::shared_ptr<const Lut>& look);
    void write_texture(const GpuContext& gpu, const vantrel_core::edit::ToneCurve& curve);

    const ops::LocalContrastBase& clarity() const { return clarity_; }
    const ops::HazeBase& haze() const { return haze_; }

private:
    struct TileBinding {
        gpu::TextureView input_view;
        gpu::TextureView output_view;
        std::uint32_t width = 0, height = 0;
    };

    // The variant that carries the adjustments the record switches on, with the neutral steps
    // left out of its code, built on first use.
    const gpu::ComputePipeline& pipeline_for(const GpuContext& gpu, const DevelopUniform& record);
    void refresh_analysis(const GpuContext& gpu);

    pipeline::Image input_, output_;
    std::map<std::uint32_t, gpu::ComputePipeline> pipelines_;  // by variant_of | steps_of << 3
    gpu::BindGroupLayout layout_;
    gpu::Buffer develop_buffer_;
    gpu::Buffer tile_origins_;
    gpu::Sampler sampler_;
    ops::LocalContrastBase clarity_;
    ops::HazeBase haze_;
    bool analysis_current_ = false;
    bool shared_out_ = false;  // another stage adopted this analysis
    UniformContext uniform_context_;
    std::vector<TileBinding> tiles_;
    std::vector<gpu::BindGroup> bind_groups_;
    gpu::Texture lut_texture_;
    std::shared_ptr<const Lut> lut_;
    gpu::Texture curve_texture_;
    vantrel_core::edit::ToneCurve curve_;
};

}  // namespace irisel::develop
