#pragma once
// A WebGPU-shaped layer over Vulkan 1.3. It owes its users what WebGPU guarantees: barriers
// between dependent commands, queue-ordered writes through staging, zero-initialised resources,
// destruction deferred until submitted work is done, error scopes and device callbacks.
// Handles are shared: copies refer to the same object, which lives as long as its last holder
// and as long as submitted work that uses it.
#include <vulkan/vulkan.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "engine/gpu/error.hpp"
#include "engine/gpu/types.hpp"

namespace irisel::gpu {

class QueueGate;

namespace detail {
struct InstanceState;
struct DeviceState;
struct BufferState;
struct TextureState;
struct TextureViewState;
struct SamplerState;
struct BindGroupLayoutState;
struct BindGroupState;
struct PipelineLayoutState;
struct ShaderModuleState;
struct ComputePipelineState;
struct CommandBufferState;
struct EncoderState;
struct ComputePassState;
struct RenderPipelineState;
struct RenderPassState;
struct DeviceOwner;
struct QuerySetState;
}  // namespace detail

enum class DeviceType { other, integrated_gpu, discrete_gpu, virtual_gpu, cpu };
const char* device_type_name(DeviceType type);

struct AdapterInfo {
    std::string name;
    std::string backend = "Vulkan";
    DeviceType device_type = DeviceType::other;
    std::string driver;       // the driver's name
    std::string driver_info;  // the driver's own version text
    std::uint32_t vendor = 0;  // the PCI vendor number (0 when unknown)
    std::uint32_t device = 0;  // the PCI device number (0 when unknown)
};

struct Limits {
    std::uint32_t max_texture_dimension_1d = 0;
    std::uint32_t max_texture_dimension_2d = 0;
    std::uint32_t max_texture_dimension_3d = 0;
    std::uint32_t max_texture_array_layers = 0;
    std::uint64_t max_buffer_size = 0;
    // The most memory one resource may take (a software device crashes on textures beyond it).
    std::uint64_t max_allocation_size = 0;
    std::uint64_t max_uniform_buffer_binding_size = 0;
    std::uint64_t max_storage_buffer_binding_size = 0;
    std::uint32_t min_uniform_buffer_offset_alignment = 256;
    std::uint32_t min_storage_buffer_offset_alignment = 256;
    std::uint32_t max_dynamic_uniform_buffers_per_pipeline_layout = 0;
    std::uint32_t max_compute_workgroups_per_dimension = 0;
    std::uint32_t max_compute_invocations_per_workgroup = 0;
};

class Buffer {
public:
    Buffer() = default;
    explicit Buffer(std::shared_ptr<detail::BufferState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(state_); }

    std::uint64_t size() const;
    std::uint32_t usage() const;
    const std::string& label() const;

    // Maps once the work submitted so far is done; the callback runs inside Device::poll.
    void map_async(MapMode mode, std::uint64_t offset, std::uint64_t size, std::function<void(MapStatus)> callback) const;
    // The mapped bytes (empty when not mapped or out of range).
    std::span<std::byte> mapped_range(std::uint64_t offset, std::uint64_t size) const;
    void unmap() const;
    void destroy() const;

    const std::shared_ptr<detail::BufferState>& state() const { return state_; }
    friend bool operator==(const Buffer&, const Buffer&) = default;

private:
    std::shared_ptr<detail::BufferState> state_;
};

class TextureView {
public:
    TextureView() = default;
    explicit TextureView(std::shared_ptr<detail::TextureViewState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<detail::TextureViewState>& state() const { return state_; }
    VkImageView raw() const;

private:
    std::shared_ptr<detail::TextureViewState> state_;
};

class Texture {
public:
    Texture() = default;
    explicit Texture(std::shared_ptr<detail::TextureState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(state_); }

    // The creation descriptor stays readable.
    const TextureDescriptor& descriptor() const;
    std::uint32_t width() const { return descriptor().size.width; }
    std::uint32_t height() const { return descriptor().size.height; }
    TextureFormat format() const { return descriptor().format; }
    std::uint32_t usage() const { return descriptor().usage; }
    const std::string& label() const;

    TextureView create_view(const TextureViewDescriptor& descriptor = {}) const;
    void destroy() const;
    VkImage raw() const;

    const std::shared_ptr<detail::TextureState>& state() const { return state_; }
    friend bool operator==(const Texture&, const Texture&) = default;

private:
    std::shared_ptr<detail::TextureState> state_;
};

class Sampler {
public:
    Sampler() = default;
    explicit Sampler(std::shared_ptr<detail::SamplerState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::SamplerState>& state() const { return state_; }

private:
    std::shared_ptr<detail::SamplerState> state_;
};

class BindGroupLayout {
public:
    BindGroupLayout() = default;
    explicit BindGroupLayout(std::shared_ptr<detail::BindGroupLayoutState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::BindGroupLayoutState>& state() const { return state_; }

private:
    std::shared_ptr<detail::BindGroupLayoutState> state_;
};

struct BufferBinding {
    Buffer buffer;
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> size;  // default: the rest of the buffer
};

struct BindGroupEntry {
    std::uint32_t binding = 0;
    std::variant<BufferBinding, TextureView, Sampler> resource;
};

struct BindGroupDescriptor {
    std::string label;
    BindGroupLayout layout;
    std::vector<BindGroupEntry> entries;
};

class BindGroup {
public:
    BindGroup() = default;
    explicit BindGroup(std::shared_ptr<detail::BindGroupState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::BindGroupState>& state() const { return state_; }

private:
    std::shared_ptr<detail::BindGroupState> state_;
};

class PipelineLayout {
public:
    PipelineLayout() = default;
    explicit PipelineLayout(std::shared_ptr<detail::PipelineLayoutState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::PipelineLayoutState>& state() const { return state_; }

private:
    std::shared_ptr<detail::PipelineLayoutState> state_;
};

// GLSL 450 source of one stage. Text already compiled (at build time or earlier in this process)
// is found in the SPIR-V cache by its BLAKE3 and costs no compilation.
struct ShaderModuleDescriptor {
    std::string label;
    std::string code;
    ShaderKind kind = ShaderKind::compute;
};

class ShaderModule {
public:
    ShaderModule() = default;
    explicit ShaderModule(std::shared_ptr<detail::ShaderModuleState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::ShaderModuleState>& state() const { return state_; }
    bool valid() const;

private:
    std::shared_ptr<detail::ShaderModuleState> state_;
};

// A value for a shader's `layout(constant_id = id) const` (a bool, int, uint or float by its
// bits): the driver compiles the code as if it were a literal, so branches on it cost nothing.
struct PipelineConstant {
    std::uint32_t id = 0;
    std::uint32_t bits = 0;
};

struct ComputePipelineDescriptor {
    std::string label;
    PipelineLayout layout;
    ShaderModule module;
    std::string entry_point = "main";
    std::vector<PipelineConstant> constants;
};

class ComputePipeline {
public:
    ComputePipeline() = default;
    explicit ComputePipeline(std::shared_ptr<detail::ComputePipelineState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::ComputePipelineState>& state() const { return state_; }

private:
    std::shared_ptr<detail::ComputePipelineState> state_;
};

// GLSL has one entry point a module: a render pipeline takes a vertex and a fragment module.
struct RenderPipelineDescriptor {
    std::string label;
    PipelineLayout layout;
    ShaderModule vertex;
    std::vector<VertexBufferLayout> buffers;
    ShaderModule fragment;
    PrimitiveTopology topology = PrimitiveTopology::triangle_list;
    ColorTargetState target;
};

class RenderPipeline {
public:
    RenderPipeline() = default;
    explicit RenderPipeline(std::shared_ptr<detail::RenderPipelineState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<detail::RenderPipelineState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RenderPipelineState> state_;
};

class QuerySet {
public:
    QuerySet() = default;
    explicit QuerySet(std::shared_ptr<detail::QuerySetState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(state_); }
    std::uint32_t count() const;
    QueryType type() const;
    void destroy() const;
    const std::shared_ptr<detail::QuerySetState>& state() const { return state_; }

private:
    std::shared_ptr<detail::QuerySetState> state_;
};

// Timestamps a pass writes when it begins and when it ends (either may be left out).
struct PassTimestampWrites {
    QuerySet query_set;
    std::optional<std::uint32_t> beginning_index;
    std::optional<std::uint32_t> end_index;
};

// Sees every labelled pass while it is set on a device (profiling only; unset, passes cost
// nothing more). With timestamps, each pass takes the writes pass_begun returns; on the CPU
// path the queue submits each labelled pass alone, waits for it and reports its wall time.
class PassProfiler {
public:
    virtual ~PassProfiler() = default;
    virtual bool times_on_cpu() const = 0;
    virtual std::optional<PassTimestampWrites> pass_begun(const std::string& label) = 0;
    virtual void pass_timed_on_cpu(const std::string& label, std::uint64_t nanoseconds) = 0;
    // The engine shrank a request to fit a device limit.
    virtual void limit_reached(const LimitReport& report) = 0;
    virtual void host_work_timed(HostWork work, std::uint64_t nanoseconds) = 0;
};

class CommandBuffer {
public:
    CommandBuffer() = default;
    explicit CommandBuffer(std::shared_ptr<detail::CommandBufferState> s) : state_(std::move(s)) {}
    const std::shared_ptr<detail::CommandBufferState>& state() const { return state_; }

private:
    std::shared_ptr<detail::CommandBufferState> state_;
};

// A colour attachment of a render pass: cleared to clear_value when the pass begins, stored.
struct RenderPassColorAttachment {
    TextureView view;
    Color clear_value;
};

// A render pass without draws: it only clears and stores its attachments.
class ClearPass {
public:
    explicit ClearPass(std::shared_ptr<detail::EncoderState> encoder) : encoder_(std::move(encoder)) {}
    void end();
    // The timestamp written as the pass ends (a profiler's).
    void end_timestamp(std::shared_ptr<detail::QuerySetState> set, std::uint32_t index) {
        end_set_ = std::move(set);
        end_index_ = index;
    }

private:
    std::shared_ptr<detail::EncoderState> encoder_;
    std::shared_ptr<detail::QuerySetState> end_set_;
    std::uint32_t end_index_ = 0;
    bool ended_ = false;
};

class ComputePass {
public:
    explicit ComputePass(std::shared_ptr<detail::ComputePassState> s) : state_(std::move(s)) {}
    void set_pipeline(const ComputePipeline& pipeline);
    void set_bind_group(std::uint32_t index, const BindGroup& group, std::span<const std::uint32_t> dynamic_offsets = {});
    void dispatch_workgroups(std::uint32_t x, std::uint32_t y = 1, std::uint32_t z = 1);
    void end();

private:
    std::shared_ptr<detail::ComputePassState> state_;
};

// One colour attachment: a view of a single layer and mip level of a render-attachment texture.
struct RenderPassDescriptor {
    std::string label;
    TextureView view;
    LoadOp load = LoadOp::load;
    Color clear_value;
    std::optional<PassTimestampWrites> timestamp_writes;
};

// Viewport and scissor start as the whole attachment.
class RenderPass {
public:
    explicit RenderPass(std::shared_ptr<detail::RenderPassState> s) : state_(std::move(s)) {}
    void set_pipeline(const RenderPipeline& pipeline);
    void set_bind_group(std::uint32_t index, const BindGroup& group, std::span<const std::uint32_t> dynamic_offsets = {});
    void set_vertex_buffer(std::uint32_t slot, const Buffer& buffer, std::uint64_t offset = 0);
    void set_viewport(float x, float y, float width, float height, float min_depth, float max_depth);
    void set_scissor_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    void draw(std::uint32_t vertex_count, std::uint32_t instance_count = 1, std::uint32_t first_vertex = 0,
              std::uint32_t first_instance = 0);
    void end();

private:
    std::shared_ptr<detail::RenderPassState> state_;
};

struct TexelCopyBufferLayout {
    std::uint64_t offset = 0;
    std::uint32_t bytes_per_row = 0;
    std::uint32_t rows_per_image = 0;  // 0: the copy's height
};

struct TexelCopyTexture {
    Texture texture;
    std::uint32_t mip_level = 0;
    Origin3d origin;
};

class CommandEncoder {
public:
    explicit CommandEncoder(std::shared_ptr<detail::EncoderState> s) : state_(std::move(s)) {}
    ComputePass begin_compute_pass(const std::string& label = {},
                                   const std::optional<PassTimestampWrites>& timestamp_writes = {});
    RenderPass begin_render_pass(const RenderPassDescriptor& descriptor);
    ClearPass begin_render_pass(const std::string& label, std::span<const RenderPassColorAttachment> colors);
    void copy_buffer_to_buffer(const Buffer& src, std::uint64_t src_offset, const Buffer& dst,
                               std::uint64_t dst_offset, std::uint64_t size);
    // Encoder copies between buffers and textures need bytes_per_row in multiples of 256.
    void copy_buffer_to_texture(const Buffer& src, const TexelCopyBufferLayout& layout,
                                const TexelCopyTexture& dst, Extent3d size);
    void copy_texture_to_buffer(const TexelCopyTexture& src, const Buffer& dst,
                                const TexelCopyBufferLayout& layout, Extent3d size);
    void copy_texture_to_texture(const TexelCopyTexture& src, const TexelCopyTexture& dst, Extent3d size);
    void clear_buffer(const Buffer& buffer, std::uint64_t offset = 0, std::optional<std::uint64_t> size = {});
    // 8 bytes a query into a buffer with the query_resolve usage, at a multiple of 256. A
    // resolve ends the queries' cycle: a query not written since it was last resolved resolves
    // to 0.
    void resolve_query_set(const QuerySet& set, std::uint32_t first, std::uint32_t count, const Buffer& destination,
                           std::uint64_t offset);
    CommandBuffer finish();

private:
    std::shared_ptr<detail::EncoderState> state_;
};

class Queue {
public:
    Queue() = default;
    explicit Queue(std::shared_ptr<detail::DeviceOwner> s) : owner_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(owner_); }

    void submit(std::span<const CommandBuffer> buffers) const;
    void submit(const CommandBuffer& buffer) const { submit(std::span<const CommandBuffer>(&buffer, 1)); }
    // Ordered on the queue: after work submitted before, before work submitted after.
    void write_buffer(const Buffer& buffer, std::uint64_t offset, std::span<const std::byte> data) const;
    // One plain record (a uniform block) at `offset`.
    template <class T>
    void write_record(const Buffer& buffer, std::uint64_t offset, const T& record) const {
        static_assert(std::is_trivially_copyable_v<T>);
        write_buffer(buffer, offset, std::as_bytes(std::span(&record, 1)));
    }
    void write_texture(const TexelCopyTexture& dst, std::span<const std::byte> data,
                       const TexelCopyBufferLayout& layout, Extent3d size) const;
    // Like write_texture, but the caller fills the staging memory itself (rows tightly packed,
    // width × texel size bytes each), which saves a copy of large uploads.
    void write_texture_with(const TexelCopyTexture& dst, Extent3d size,
                            const std::function<void(std::span<std::byte> rows, std::uint64_t bytes_per_row)>& fill) const;
    // Runs inside Device::poll once the work submitted so far is done.
    void on_submitted_work_done(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::DeviceOwner> owner_;
};

class Device {
public:
    Device() = default;
    explicit Device(std::shared_ptr<detail::DeviceOwner> s) : owner_(std::move(s)) {}
    explicit operator bool() const { return static_cast<bool>(owner_); }

    Queue queue() const { return Queue(owner_); }
    Limits limits() const;

    Buffer create_buffer(const BufferDescriptor& descriptor) const;
    Texture create_texture(const TextureDescriptor& descriptor) const;
    Sampler create_sampler(const SamplerDescriptor& descriptor) const;
    BindGroupLayout create_bind_group_layout(const std::string& label, std::vector<BindGroupLayoutEntry> entries) const;
    BindGroup create_bind_group(const BindGroupDescriptor& descriptor) const;
    PipelineLayout create_pipeline_layout(const std::string& label, const std::vector<BindGroupLayout>& groups) const;
    ShaderModule create_shader_module(const ShaderModuleDescriptor& descriptor) const;
    ComputePipeline create_compute_pipeline(const ComputePipelineDescriptor& descriptor) const;
    RenderPipeline create_render_pipeline(const RenderPipelineDescriptor& descriptor) const;
    CommandEncoder create_command_encoder(const std::string& label = {}) const;
    // Needs timestamp support.
    QuerySet create_query_set(const QuerySetDescriptor& descriptor) const;
    // The device's timestamps, where it can write them on compute and render passes.
    std::optional<TimestampSupport> timestamp_support() const;
    // Set while profiling; null stops it. Only passes begun afterwards are seen.
    void set_pass_profiler(std::shared_ptr<PassProfiler> profiler) const;
    // Tells the profiler, if any, that a request was shrunk to fit a limit.
    void report_limit(const LimitReport& report) const;
    // True while a profiler is set: callers time host work only then.
    bool profiling() const;
    void report_host_work(HostWork work, std::uint64_t nanoseconds) const;

    // Scopes are the calling thread's own: they catch what that thread does.
    void push_error_scope(ErrorFilter filter) const;
    // The first error caught since the matching push, if any.
    std::optional<Error> pop_error_scope() const;
    void set_uncaptured_error_callback(std::function<void(const Error&)> callback) const;
    void set_device_lost_callback(std::function<void(DeviceLostReason, const std::string&)> callback) const;
    // Called as each dispatch (with its pipeline's label) and each texture-to-texture copy (with
    // the destination's label) is recorded; tests count the work a render does with it.
    void set_command_hook(std::function<void(RecordedCommand, const std::string&)> hook) const;

    // Runs the callbacks of finished work; with wait, first waits for all submitted work.
    // True when no submitted work is left. Without wait, sends the next slice of sliced work
    // once the last one is done.
    bool poll(bool wait) const;
    // True while sliced work waits to be sent (see SlicedSubmissions): someone has to poll.
    bool has_sliced_work() const;
    // The GPU time a slice aims at (8 ms unless set).
    void set_slice_budget(std::chrono::nanoseconds budget) const;
    // Withdraws the sliced work of scopes that allowed it (see SlicedSubmissions): what of it is
    // not sent yet is dropped but its queue writes, which still go in their place, and its mark
    // is set. True when any work was withdrawn.
    bool withdraw_sliced_work() const;
    void destroy() const;
    // Bytes of device memory held for buffers, textures and staging, in use or kept for reuse.
    std::uint64_t allocated_memory() const;
    // Gives back the memory kept for reuse, for when the device's user goes idle for a while:
    // finished work is retired, idle staging and empty blocks go back to the driver, and on a
    // CPU device the pages of free ranges go back to the system. Resources alive stay as they are.
    void release_unused_memory() const;

    VkDevice raw() const;
    VkPhysicalDevice raw_physical() const;
    VkQueue raw_queue() const;
    // Whether memory the host allocated can be imported (VK_EXT_external_memory_host).
    bool imports_host_memory() const;
    // Whether a render pass may draw into all layers of an array view at once, the vertex shader
    // choosing each primitive's layer (gl_Layer).
    bool draws_to_layers() const;
    // Whoever else calls into the queue (the window's renderer) holds this gate for each call.
    QueueGate& queue_gate() const;
    std::uint32_t queue_family() const;
    const std::shared_ptr<detail::DeviceState>& state() const;

private:
    std::shared_ptr<detail::DeviceOwner> owner_;
};

// While it lives, the work this thread submits to the device goes to the queue in slices of a
// few milliseconds of GPU time, the next one when the device is polled after the last is done:
// whoever else submits to the one queue (the window's frames) waits behind one slice instead of
// the whole of it. The commands and their order stay the same; large dispatches go as bands of
// workgroups and large copies as bands of rows. Work submitted outside a scope, and every wait
// for submitted work, first sends all that is left.
//
// Work done ahead of need may be given a mark: the work submitted in the scope may then be
// withdrawn before it is all sent (Device::withdraw_sliced_work), which sets the mark; its
// results are then unknown. A scope without a mark inside one with a mark keeps the outer one.
using WithdrawalMark = std::shared_ptr<std::atomic<bool>>;
class SlicedSubmissions {
public:
    explicit SlicedSubmissions(const Device& device, WithdrawalMark mark = nullptr);
    ~SlicedSubmissions();
    SlicedSubmissions(const SlicedSubmissions&) = delete;
    SlicedSubmissions& operator=(const SlicedSubmissions&) = delete;

private:
    Device device_;
    bool active_ = false;  // another thread slicing on the device keeps this one's work whole
    WithdrawalMark outer_mark_;
};

struct DeviceDescriptor {
    std::string label;
};

class Adapter {
public:
    Adapter(std::shared_ptr<detail::InstanceState> instance, VkPhysicalDevice physical)
        : instance_(std::move(instance)), physical_(physical) {}

    AdapterInfo info() const;
    Limits limits() const;
    // The device gets every core feature the adapter has (robust access included) and the
    // adapter's own limits, with one queue that does everything.
    base::Result<Device> request_device(const DeviceDescriptor& descriptor) const;
    VkPhysicalDevice raw() const { return physical_; }

private:
    std::shared_ptr<detail::InstanceState> instance_;
    VkPhysicalDevice physical_;
};

struct InstanceDescriptor {
    // The Khronos validation layer with synchronization validation; its messages are collected.
    // Also switched on by IRISEL_GPU_VALIDATION=1.
    bool validation = false;
};

class Instance {
public:
    Instance() = default;
    explicit Instance(std::shared_ptr<detail::InstanceState> s) : state_(std::move(s)) {}
    static base::Result<Instance> create(const InstanceDescriptor& descriptor = {});

    std::vector<Adapter> adapters() const;
    // The highest-performance adapter: discrete before integrated before virtual, other, CPU.
    base::Result<Adapter> request_adapter() const;

    bool validation_enabled() const;
    // Messages of the validation layer since the last clear (warnings and errors).
    std::vector<std::string> validation_messages() const;
    void clear_validation_messages() const;
    VkInstance raw() const;
    const std::shared_ptr<detail::InstanceState>& state() const { return state_; }

private:
    std::shared_ptr<detail::InstanceState> state_;
};

}  // namespace irisel::gpu
