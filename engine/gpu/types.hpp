#pragma once
// Plain descriptor types of the GPU layer, shaped after WebGPU so that engine code reads the same
// whichever backend sits underneath.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace irisel::gpu {

enum class TextureFormat {
    undefined,
    r8unorm,
    r16float,
    r32float,
    rg16float,
    rg32float,
    rgba8unorm,
    rgba8unorm_srgb,
    bgra8unorm,
    rgba16uint,
    rgba16float,
    rgba32float,
};

// Bytes of one texel.
std::uint32_t texel_size(TextureFormat format);
const char* format_name(TextureFormat format);

// Usage flags, combinable with |.
namespace BufferUsage {
inline constexpr std::uint32_t map_read = 1u << 0;
inline constexpr std::uint32_t map_write = 1u << 1;
inline constexpr std::uint32_t copy_src = 1u << 2;
inline constexpr std::uint32_t copy_dst = 1u << 3;
inline constexpr std::uint32_t index = 1u << 4;
inline constexpr std::uint32_t vertex = 1u << 5;
inline constexpr std::uint32_t uniform = 1u << 6;
inline constexpr std::uint32_t storage = 1u << 7;
inline constexpr std::uint32_t query_resolve = 1u << 8;
}  // namespace BufferUsage

namespace TextureUsage {
inline constexpr std::uint32_t copy_src = 1u << 0;
inline constexpr std::uint32_t copy_dst = 1u << 1;
inline constexpr std::uint32_t texture_binding = 1u << 2;
inline constexpr std::uint32_t storage_binding = 1u << 3;
inline constexpr std::uint32_t render_attachment = 1u << 4;
}  // namespace TextureUsage

namespace ShaderStage {
inline constexpr std::uint32_t vertex = 1u << 0;
inline constexpr std::uint32_t fragment = 1u << 1;
inline constexpr std::uint32_t compute = 1u << 2;
}  // namespace ShaderStage

enum class TextureDimension { d1, d2, d3 };
enum class ViewDimension { d1, d2, d2_array, d3 };

struct Extent3d {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t depth_or_array_layers = 1;
    friend bool operator==(const Extent3d&, const Extent3d&) = default;
};

struct Origin3d {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
};

struct BufferDescriptor {
    std::string label;
    std::uint64_t size = 0;
    std::uint32_t usage = 0;
    bool mapped_at_creation = false;
};

struct TextureDescriptor {
    std::string label;
    Extent3d size;
    std::uint32_t mip_level_count = 1;
    std::uint32_t sample_count = 1;
    TextureDimension dimension = TextureDimension::d2;
    TextureFormat format = TextureFormat::rgba8unorm;
    std::uint32_t usage = 0;
    // The user writes every texel before it reads any: the texture skips its zeros. Clearing
    // a 24 MP working image costs a full write of it on a CPU device, and its first touch of
    // fresh memory happens on the queue's one thread instead of the shader's many.
    bool written_before_read = false;
};

struct TextureViewDescriptor {
    std::string label;
    std::optional<ViewDimension> dimension;  // default: from the texture
    std::uint32_t base_array_layer = 0;
    std::optional<std::uint32_t> array_layer_count;  // default: the remaining layers
};

enum class AddressMode { clamp_to_edge, repeat, mirror_repeat };
enum class FilterMode { nearest, linear };

struct SamplerDescriptor {
    std::string label;
    AddressMode address_mode_u = AddressMode::clamp_to_edge;
    AddressMode address_mode_v = AddressMode::clamp_to_edge;
    AddressMode address_mode_w = AddressMode::clamp_to_edge;
    FilterMode mag_filter = FilterMode::nearest;
    FilterMode min_filter = FilterMode::nearest;
    FilterMode mipmap_filter = FilterMode::nearest;
    float lod_min_clamp = 0.0f;
    float lod_max_clamp = 32.0f;
    std::uint16_t max_anisotropy = 1;
};

// Binding kinds of a bind group layout entry.
enum class BufferBindingType { uniform, storage, read_only_storage };
enum class SampleType { float_filterable, float_unfilterable, uint, sint };
enum class StorageAccess { write_only, read_only, read_write };
enum class SamplerBindingType { filtering, non_filtering };

struct BufferBindingLayout {
    BufferBindingType type = BufferBindingType::uniform;
    bool has_dynamic_offset = false;
    std::uint64_t min_binding_size = 0;
};

struct TextureBindingLayout {
    SampleType sample_type = SampleType::float_filterable;
    ViewDimension view_dimension = ViewDimension::d2;
    bool multisampled = false;
};

struct StorageTextureBindingLayout {
    StorageAccess access = StorageAccess::write_only;
    TextureFormat format = TextureFormat::rgba16float;
    ViewDimension view_dimension = ViewDimension::d2;
};

struct SamplerBindingLayout {
    SamplerBindingType type = SamplerBindingType::filtering;
};

struct BindGroupLayoutEntry {
    std::uint32_t binding = 0;
    std::uint32_t visibility = ShaderStage::compute;
    // Exactly one of these is set.
    std::optional<BufferBindingLayout> buffer;
    std::optional<TextureBindingLayout> texture;
    std::optional<StorageTextureBindingLayout> storage_texture;
    std::optional<SamplerBindingLayout> sampler;
};

// A compute-stage binding; the caller sets the one resource it binds.
inline BindGroupLayoutEntry compute_entry(std::uint32_t binding) { return {binding, ShaderStage::compute}; }

enum class ErrorFilter { validation, out_of_memory, internal };

enum class MapMode { read, write };

enum class MapStatus { success, error, aborted };

enum class DeviceLostReason { unknown, destroyed };

enum class RecordedCommand { dispatch, copy_texture_to_texture, write_timestamp };

// Query sets: only timestamps, each resolved as one 64-bit tick count.
enum class QueryType { timestamp };

struct QuerySetDescriptor {
    std::string label;
    QueryType type = QueryType::timestamp;
    std::uint32_t count = 0;
};

// What the device's timestamps mean: nanoseconds per tick and the bits that count.
struct TimestampSupport {
    double period_ns = 1.0;
    std::uint32_t valid_bits = 64;
};

// Host work a profiler is told about: photo data into staging, pixels read back.
enum class HostWork { upload, readback };

// A request the engine shrank to fit a device limit.
struct LimitReport {
    std::string limit;  // the device limit, e.g. "max_texture_dimension_2d"
    std::string what;   // what asked for more
    std::uint64_t requested = 0;
    std::uint64_t allowed = 0;
};

// Nanoseconds between two raw timestamps: only the valid bits count, and the counter may have
// wrapped between them.
std::uint64_t timestamp_nanoseconds(std::uint64_t begin, std::uint64_t end, const TimestampSupport& support);

// Render pipelines and passes.
enum class ShaderKind { compute, vertex, fragment };
enum class VertexFormat { float32x2, float32x3, float32x4 };
enum class VertexStepMode { vertex, instance };

struct VertexAttribute {
    VertexFormat format = VertexFormat::float32x2;
    std::uint64_t offset = 0;
    std::uint32_t location = 0;
};

struct VertexBufferLayout {
    std::uint64_t array_stride = 0;
    VertexStepMode step_mode = VertexStepMode::vertex;
    std::vector<VertexAttribute> attributes;
};

enum class PrimitiveTopology { triangle_list, triangle_strip };
enum class BlendFactor { zero, one, src_alpha, one_minus_src_alpha };
enum class BlendOperation { add, max };

struct BlendComponent {
    BlendFactor src_factor = BlendFactor::one;
    BlendFactor dst_factor = BlendFactor::zero;
    BlendOperation operation = BlendOperation::add;
};

struct BlendState {
    BlendComponent color;
    BlendComponent alpha;
};

namespace ColorWrite {
inline constexpr std::uint32_t red = 1u << 0;
inline constexpr std::uint32_t green = 1u << 1;
inline constexpr std::uint32_t blue = 1u << 2;
inline constexpr std::uint32_t alpha = 1u << 3;
inline constexpr std::uint32_t all = red | green | blue | alpha;
}  // namespace ColorWrite

struct ColorTargetState {
    TextureFormat format = TextureFormat::rgba8unorm;
    std::optional<BlendState> blend;
    std::uint32_t write_mask = ColorWrite::all;
};

enum class LoadOp { load, clear };

struct Color {
    double r = 0, g = 0, b = 0, a = 0;
};

}  // namespace irisel::gpu
