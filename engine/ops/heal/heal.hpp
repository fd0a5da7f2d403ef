#pragma once
// The "Spot removal" stage: each spot replaces a disc of the image with a patch from its source
// position; a heal spot also adds the harmonic interpolation of the edge difference (target −
// source) so that the patch blends into the disc's surroundings. Sources farther than the tiles
// around an output tile are read from a copy of the input rectangle that holds them.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/edit/debug_form.hpp"
#include "records/edit/geometry.hpp"
#include "engine/context.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/pipeline/image.hpp"

namespace irisel::ops::heal {

struct HealParameters {
    std::vector<vantrel_core::edit::HealSpot> spots;
    bool operator==(const HealParameters&) const = default;
};

inline constexpr std::size_t kMaxSpots = 512;
inline constexpr std::uint32_t kRing = 64;

// One spot as the shaders see it (32 bytes).
struct Spot {
    float center[2] = {0, 0};
    float offset[2] = {0, 0};
    float radius = 0.5f;
    float inner = 0.5f;
    float opacity = 0.0f;
    std::uint32_t heal = 0;
};
static_assert(sizeof(Spot) == 32);

// The uniform of one output tile (64 bytes).
struct Tile {
    float bounds[4] = {0, 0, 0, 0};
    std::int32_t origin[2] = {0, 0};
    std::int32_t index[2] = {0, 0};
    float tile_size = 0.0f;
    std::uint32_t spot_count = 0;
    std::uint32_t _pad0 = 0, _pad1 = 0;
    std::int32_t sources[4] = {0, 0, 0, 0};  // the copied rectangle of far sources
};
static_assert(sizeof(Tile) == 64);

// One spot's work area in pixels (16 bytes, one per 256-byte slot).
struct Dispatch {
    std::int32_t origin[2] = {0, 0};
    std::int32_t size[2] = {0, 0};
};
static_assert(sizeof(Dispatch) == 16);

// The records of the first 512 spots for an image of size (w, h).
std::vector<Spot> spot_records(const HealParameters& parameters, std::uint32_t w, std::uint32_t h);
Dispatch dispatch_box(const Spot& spot);

class Heal {
public:
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = HealParameters;
    static constexpr std::string_view name = "Spot removal";

    Heal(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& p);
    static bool parameters_differ(const Parameters& a, const Parameters& b) { return !(a == b); }
    float reach(const Parameters& p) const;

    // The rectangle copied for far sources at the last encode (x0, y0, x1, y1); empty without.
    const std::array<std::int32_t, 4>& sources() const { return sources_rect_; }

private:
    struct HealTile {
        gpu::BindGroup group;
        gpu::TextureView output;
        std::array<std::uint32_t, 2> origin{0, 0}, index{0, 0}, size{0, 0};
        gpu::Buffer params;
        gpu::Buffer rings;
    };

    void bind(const GpuContext& context);
    std::array<std::int32_t, 4> far_sources(const std::vector<Spot>& spots, const std::vector<Dispatch>& boxes) const;

    pipeline::Image input_;
    gpu::ComputePipeline copy_, ring_, heal_;
    gpu::BindGroupLayout layout_;
    std::vector<HealTile> tiles_;
    gpu::Buffer spots_;
    gpu::Buffer dispatches_;
    NeighbourTiles neighbours_;
    std::array<std::uint32_t, 4> bounds_{0, 0, 0, 0};
    std::uint32_t tile_size_ = 0;
    std::array<std::uint32_t, 2> image_size_{0, 0};
    gpu::Texture sources_;
    std::array<std::int32_t, 4> sources_rect_{0, 0, 0, 0};
};

}  // namespace irisel::ops::heal

// Diagnostic forms for trace-level log lines.
namespace irisel::ops::heal {
void debug(vantrel_core::edit::DebugOut& out, const HealParameters& value);
}  // namespace irisel::ops::heal

template <>
struct fmt::formatter<irisel::ops::heal::HealParameters> : vantrel_core::edit::DebugFormatter<irisel::ops::heal::HealParameters> {};
