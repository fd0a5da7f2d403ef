#pragma once
// Internal state behind the public handles. Every object holds its device state, so a VkDevice
// outlives everything made from it; submitted work holds the objects it uses, so destruction
// waits for the GPU without any bookkeeping by the caller.
#include <vulkan/vulkan.h>

#include "base/async.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/gpu/error.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/memory_pool.hpp"
#include "engine/gpu/queue_gate.hpp"
#include "engine/gpu/types.hpp"

namespace irisel::gpu::detail {

struct InstanceState {
    VkInstance instance = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    bool debug_utils = false;
    bool validation = false;
    bool surfaces = false;
    PFN_vkSetDebugUtilsObjectNameEXT set_object_name = nullptr;
    PFN_vkCmdBeginDebugUtilsLabelEXT begin_label = nullptr;
    PFN_vkCmdEndDebugUtilsLabelEXT end_label = nullptr;

    std::mutex messages_mutex;
    std::vector<std::string> validation_messages;

    // The validation layer reads its table of object names without a lock as it records some
    // commands (a copy into an image in the general layout names the image in a performance
    // note, even one nobody receives), while a name set on another thread may grow the table
    // under it: with the layer on, names are set and commands recorded one at a time.
    std::mutex names_mutex;
    std::unique_lock<std::mutex> hold_names();

    ~InstanceState();
};

// What the queue knows about a resource's last accesses, for barriers and lazy clears.
struct SyncState {
    VkPipelineStageFlags2 write_stage = 0;
    VkAccessFlags2 write_access = 0;
    VkPipelineStageFlags2 read_stages = 0;  // reads made after the last write and synchronised with it
    VkAccessFlags2 read_access = 0;
    bool initialized = false;   // contents defined: cleared or fully written
    bool layout_ready = false;  // images: moved out of the undefined layout
    std::uint64_t last_use_serial = 0;
};

struct DeviceState;

struct ObjectBase {
    std::shared_ptr<DeviceState> device;
    std::string label;
    bool valid = true;
};

enum class MapState { unmapped, pending, mapped };

struct BufferState : ObjectBase {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::uint64_t size = 0;
    std::uint64_t vk_size = 0;
    std::uint32_t usage = 0;
    std::byte* host = nullptr;  // persistent mapping when the memory is host-visible
    bool host_coherent = true;
    PoolAllocation allocation;  // `memory` at the allocation's offset
    MapState map_state = MapState::unmapped;
    MapMode map_mode = MapMode::read;
    std::uint64_t map_offset = 0;
    std::uint64_t map_size = 0;
    // Mapped at creation without host-visible memory: the bytes go through this copy.
    std::vector<std::byte> creation_bytes;
    bool destroyed = false;
    SyncState sync;

    void release();
    ~BufferState();
};

struct TextureState : ObjectBase {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    TextureDescriptor desc;
    VkFormat format = VK_FORMAT_UNDEFINED;
    PoolAllocation allocation;
    bool destroyed = false;
    SyncState sync;

    std::uint32_t layer_count() const {
        return desc.dimension == TextureDimension::d3 ? 1 : desc.size.depth_or_array_layers;
    }
    void release();
    ~TextureState();
};

struct TextureViewState : ObjectBase {
    std::shared_ptr<TextureState> texture;
    VkImageView view = VK_NULL_HANDLE;
    ViewDimension dimension = ViewDimension::d2;
    std::uint32_t base_layer = 0;
    std::uint32_t layer_count = 1;
    ~TextureViewState();
};

struct SamplerState : ObjectBase {
    VkSampler sampler = VK_NULL_HANDLE;
    SamplerDescriptor desc;
    ~SamplerState();
};

struct BindGroupLayoutState : ObjectBase {
    VkDescriptorSetLayout layout = VK_NULL_HANDLE;
    std::vector<BindGroupLayoutEntry> entries;  // sorted by binding
    std::uint32_t dynamic_count = 0;
    ~BindGroupLayoutState();
};

// One resource a bind group makes a shader touch.
struct BoundResource {
    std::shared_ptr<BufferState> buffer;
    std::shared_ptr<TextureState> texture;
    std::uint32_t visibility = 0;
    VkAccessFlags2 access = 0;
    bool write = false;
};

struct DynamicBinding {
    std::uint64_t offset = 0;  // the entry's own offset
    std::uint64_t size = 0;    // the bound size
    std::uint64_t buffer_size = 0;
};

struct BindGroupState : ObjectBase {
    std::shared_ptr<BindGroupLayoutState> layout;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
    std::vector<BoundResource> resources;
    std::vector<DynamicBinding> dynamic;  // in binding order
    std::vector<std::shared_ptr<void>> keep;  // views and samplers
    ~BindGroupState();
};

struct PipelineLayoutState : ObjectBase {
    VkPipelineLayout layout = VK_NULL_HANDLE;
    std::vector<std::shared_ptr<BindGroupLayoutState>> groups;
    ~PipelineLayoutState();
};

struct ShaderModuleState : ObjectBase {
    VkShaderModule module = VK_NULL_HANDLE;
    ~ShaderModuleState();
};

// A compute pipeline is made on a thread of its own (a software device spends milliseconds on
// each): the stages that ask for several, and the work recorded meanwhile, don't wait for one
// after the other. The handle is waited for where a command first binds it.
struct ComputePipelineState : ObjectBase {
    std::shared_ptr<PipelineLayoutState> layout;
    base::Async<VkResult> creating;
    // The pipeline once made; VK_NULL_HANDLE when making it failed (reported then).
    VkPipeline handle();
    ~ComputePipelineState();

    VkPipeline pipeline = VK_NULL_HANDLE;  // written by the making thread, read after `creating`
    std::once_flag resolved;
};

struct QuerySetState : ObjectBase {
    VkQueryPool pool = VK_NULL_HANDLE;
    QueryType type = QueryType::timestamp;
    std::uint32_t count = 0;
    // Per query: written since it was last resolved (tracked in queue order, at recording).
    std::vector<bool> written;
    bool destroyed = false;
    ~QuerySetState();
};

struct RenderPipelineState : ObjectBase {
    VkPipeline pipeline = VK_NULL_HANDLE;
    std::shared_ptr<PipelineLayoutState> layout;
    std::uint32_t vertex_buffers = 0;
    TextureFormat format = TextureFormat::undefined;
    ~RenderPipelineState();
};

// Recorded commands, turned into Vulkan commands at submission, in queue order, which is where
// barriers and lazy clears can be decided exactly.
struct BoundGroup {
    std::shared_ptr<BindGroupState> group;
    std::vector<std::uint32_t> offsets;
};

struct CmdDispatch {
    std::shared_ptr<ComputePipelineState> pipeline;
    std::vector<BoundGroup> groups;
    std::uint32_t x = 1, y = 1, z = 1;
    // The first workgroup: a dispatch sent in slices runs each band of workgroups as its own.
    std::uint32_t base_x = 0, base_y = 0, base_z = 0;
};

struct CmdCopyBufferToBuffer {
    std::shared_ptr<BufferState> src;
    std::uint64_t src_offset = 0;
    std::shared_ptr<BufferState> dst;
    std::uint64_t dst_offset = 0;
    std::uint64_t size = 0;
};

struct BufferImageCopy {
    std::uint64_t buffer_offset = 0;
    std::uint32_t bytes_per_row = 0;
    std::uint32_t rows_per_image = 0;
    std::uint32_t mip_level = 0;
    Origin3d origin;
    Extent3d extent;
};

struct CmdCopyBufferToTexture {
    std::shared_ptr<BufferState> src;
    std::shared_ptr<TextureState> dst;
    BufferImageCopy region;
};

struct CmdCopyTextureToBuffer {
    std::shared_ptr<TextureState> src;
    std::shared_ptr<BufferState> dst;
    BufferImageCopy region;
};

struct CmdCopyTextureToTexture {
    std::shared_ptr<TextureState> src;
    std::uint32_t src_mip = 0;
    Origin3d src_origin;
    std::shared_ptr<TextureState> dst;
    std::uint32_t dst_mip = 0;
    Origin3d dst_origin;
    Extent3d extent;
};

struct CmdClearTexture {
    std::shared_ptr<TextureState> texture;
    VkClearColorValue color{};
    std::uint32_t base_layer = 0;
    std::uint32_t layer_count = 1;
};

struct CmdClearBuffer {
    std::shared_ptr<BufferState> buffer;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Queue writes: the source is a staging block the queue owns until the work is done.
struct CmdStagedBufferWrite {
    VkBuffer staging = VK_NULL_HANDLE;
    std::uint64_t staging_offset = 0;
    std::shared_ptr<BufferState> dst;
    std::uint64_t dst_offset = 0;
    std::uint64_t size = 0;
};

struct CmdStagedTextureWrite {
    VkBuffer staging = VK_NULL_HANDLE;
    std::shared_ptr<TextureState> dst;
    BufferImageCopy region;  // buffer_offset into the staging block, tightly packed rows
};

struct BoundVertexBuffer {
    std::shared_ptr<BufferState> buffer;
    std::uint64_t offset = 0;
};

struct RenderDraw {
    std::shared_ptr<RenderPipelineState> pipeline;
    std::vector<BoundGroup> groups;
    std::vector<BoundVertexBuffer> vertex_buffers;
    VkViewport viewport{};
    VkRect2D scissor{};
    std::uint32_t vertex_count = 0, instance_count = 0, first_vertex = 0, first_instance = 0;
};

struct CmdRenderPass {
    std::shared_ptr<TextureViewState> view;
    LoadOp load = LoadOp::load;
    Color clear_value;
    std::vector<RenderDraw> draws;
};

struct CmdWriteTimestamp {
    std::shared_ptr<QuerySetState> set;
    std::uint32_t index = 0;
};

struct CmdResolveQuerySet {
    std::shared_ptr<QuerySetState> set;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::shared_ptr<BufferState> dst;
    std::uint64_t offset = 0;
};

struct CmdPushLabel {
    std::string label;
};
struct CmdPopLabel {};

using Command = std::variant<CmdDispatch, CmdCopyBufferToBuffer, CmdCopyBufferToTexture, CmdCopyTextureToBuffer,
                             CmdCopyTextureToTexture, CmdClearBuffer, CmdClearTexture, CmdStagedBufferWrite, CmdStagedTextureWrite,
                             CmdPushLabel, CmdPopLabel, CmdRenderPass, CmdWriteTimestamp, CmdResolveQuerySet>;

struct CommandBufferState {
    std::string label;
    std::vector<Command> commands;
    bool valid = true;
    bool submitted = false;
};

struct EncoderState {
    std::shared_ptr<DeviceState> device;
    std::string label;
    std::shared_ptr<CommandBufferState> recording = std::make_shared<CommandBufferState>();
    std::optional<std::string> error;  // the first encoding error, reported at finish
    bool in_pass = false;
    bool finished = false;

    void fail(std::string message) {
        if (!error) error = std::move(message);
    }
};

std::optional<CmdWriteTimestamp> begin_timestamps(EncoderState& e, const std::string& label,
                                                  std::optional<PassTimestampWrites> writes,
                                                  std::optional<CmdWriteTimestamp>& end);

struct ComputePassState {
    std::shared_ptr<EncoderState> encoder;
    std::optional<CmdWriteTimestamp> end_timestamp;
    std::shared_ptr<ComputePipelineState> pipeline;
    std::vector<BoundGroup> groups;
    bool ended = false;
};

struct RenderPassState {
    std::shared_ptr<EncoderState> encoder;
    std::optional<CmdWriteTimestamp> end_timestamp;
    CmdRenderPass pass;
    std::shared_ptr<RenderPipelineState> pipeline;
    std::vector<BoundGroup> groups;
    std::vector<BoundVertexBuffer> vertex_buffers;
    VkViewport viewport{};
    VkRect2D scissor{};
    bool ended = false;
};

struct StagingBlock {
    VkBuffer buffer = VK_NULL_HANDLE;
    PoolAllocation memory;
    std::byte* host = nullptr;
    std::uint64_t size = 0;
    std::uint64_t used = 0;
    std::uint64_t retire_serial = 0;
    std::chrono::steady_clock::time_point idle_since;
};

struct StagingSlice {
    VkBuffer buffer = VK_NULL_HANDLE;
    std::uint64_t offset = 0;
    std::byte* host = nullptr;
};

// Host-visible memory for queue writes, recycled once the GPU is done with it.
class StagingBelt {
public:
    explicit StagingBelt(DeviceState& device) : device_(device) {}
    ~StagingBelt();
    std::optional<StagingSlice> allocate(std::uint64_t size);
    // The blocks in use go with the submission of this serial.
    void retire(std::uint64_t serial);
    void recycle(std::uint64_t completed);
    // The idle blocks go now, whatever their age.
    void release_idle();
    void clear();

private:
    std::optional<StagingBlock> make_block(std::uint64_t size);
    void destroy_block(StagingBlock& block);

    DeviceState& device_;
    std::vector<StagingBlock> active_;
    std::deque<StagingBlock> retired_;
    std::vector<StagingBlock> free_;
    std::uint64_t free_bytes_ = 0;
};

// How much idle memory a device keeps, and for how long.
inline constexpr std::uint64_t kIdleHostMemoryBudget = 256ull << 20;
inline constexpr std::chrono::seconds kIdleHostMemoryTime{2};

struct Submission {
    std::uint64_t serial = 0;
    VkCommandBuffer command_buffer = VK_NULL_HANDLE;
    std::vector<std::shared_ptr<CommandBufferState>> commands;
};

struct PendingMap {
    std::shared_ptr<BufferState> buffer;
    std::uint64_t serial = 0;
    std::function<void(MapStatus)> callback;
    MapStatus status = MapStatus::success;
};

struct PendingDone {
    std::uint64_t serial = 0;
    std::function<void()> callback;
};

// A submission made inside a sliced scope, waiting to go to the queue a slice at a time: its
// commands (the queue writes before it first) and how far they were sent.
struct SlicedWork {
    std::uint64_t serial = 0;  // signalled with the slice that sends its last command
    std::vector<Command> commands;
    std::vector<std::shared_ptr<CommandBufferState>> buffers;  // held until the work is done
    std::size_t next = 0;      // the first command not sent whole
    std::uint32_t bands_sent = 0;  // of that command, when it goes in bands
    std::vector<std::string> open_labels;  // labels pushed and not popped before `next`
    WithdrawalMark withdrawal;  // set when the work may be withdrawn
    bool withdrawn = false;     // only its queue writes are left: they go without counting
};

// The queue's slices: the backlog of sliced work, the slice on the GPU, and what each kind of
// command was seen to cost (nanoseconds per workgroup of a pipeline, per byte of a copy).
struct Slicing {
    std::deque<SlicedWork> backlog;
    VkSemaphore timeline = VK_NULL_HANDLE;  // one step per slice sent
    // Where the device writes timestamps: the GPU's own times of the slice's start and end.
    // Without them a slice is timed by the polls, which also count what ran before it on the
    // queue (another thread's frames).
    VkQueryPool times = VK_NULL_HANDLE;
    // The slice copies its timestamps here: reading the pool itself waits for the whole queue
    // on some devices (lavapipe), the window's frames included.
    VkBuffer times_buffer = VK_NULL_HANDLE;
    VkDeviceMemory times_memory = VK_NULL_HANDLE;
    const std::uint64_t* times_host = nullptr;
    std::uint64_t sent = 0;
    // When the slice on the GPU went, and when it was last seen still running.
    std::chrono::steady_clock::time_point sent_at, seen_running;
    std::vector<std::pair<std::string, double>> in_flight;  // (cost key, units) of the slice on the GPU
    std::unordered_map<std::string, double> unit_costs;
    std::chrono::nanoseconds budget{std::chrono::milliseconds(8)};
    std::optional<std::thread::id> thread;  // the thread whose submissions go in slices, while set
    int depth = 0;
    WithdrawalMark withdrawal;  // of the innermost scope that gave one
};

struct DeviceState {
    std::shared_ptr<InstanceState> instance;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
    VkPhysicalDeviceMemoryProperties memory_properties{};
    VkPhysicalDeviceLimits vk_limits{};
    Limits limits;  // the adapter's own
    std::optional<TimestampSupport> timestamps;
    bool host_import = false;  // VK_EXT_external_memory_host is enabled
    bool output_layer = false;  // shaderOutputLayer is enabled
    std::string label;

    std::recursive_mutex mutex;  // submissions and callbacks lists
    std::unique_ptr<QueueGate> gate;  // every call into the queue goes through it
    VkSemaphore timeline = VK_NULL_HANDLE;
    VkCommandPool command_pool = VK_NULL_HANDLE;
    std::vector<VkCommandBuffer> free_command_buffers;
    std::uint64_t submitted_serial = 0;
    std::uint64_t completed_serial = 0;
    std::deque<Submission> in_flight;
    std::shared_ptr<CommandBufferState> pending_writes = std::make_shared<CommandBufferState>();
    std::unique_ptr<StagingBelt> staging;
    std::vector<PendingMap> pending_maps;
    std::unique_ptr<MemoryPool> pool;
    std::vector<PendingDone> pending_done;
    Slicing slicing;
    std::uint64_t queued_serial = 0;  // the last serial a queue submission signals

    // Errors.
    std::mutex error_mutex;
    // Each thread has its own scopes, as in WebGPU: work of the decode thread and of the UI thread
    // on one device never report into each other's scopes.
    struct Scope {
        ErrorFilter filter;
        std::optional<Error> error;
        std::thread::id thread;
    };
    std::vector<Scope> scopes;
    std::function<void(const Error&)> uncaptured;
    std::function<void(DeviceLostReason, const std::string&)> lost_callback;
    std::atomic<bool> lost{false};

    // Sees each dispatch and texture copy as it is recorded.
    std::mutex hook_mutex;
    std::function<void(RecordedCommand, const std::string&)> command_hook;
    void recorded(RecordedCommand kind, const std::string& label);

    // Profiling: the flag keeps an unprofiled pass down to one relaxed load.
    std::atomic<bool> profiling{false};
    std::mutex profiler_mutex;
    std::shared_ptr<PassProfiler> profiler;
    std::shared_ptr<PassProfiler> active_profiler();

    void report(ErrorType type, std::string message);
    void report_vk(VkResult result, const std::string& what);
    void lose(DeviceLostReason reason, std::string message);

    // Memory type for the requirements, preferring the given flags.
    std::optional<std::uint32_t> memory_type(std::uint32_t bits, VkMemoryPropertyFlags required,
                                             VkMemoryPropertyFlags preferred) const;
    // The most one allocation of this memory type may hold: the device's limit and its heap's size.
    std::uint64_t largest_allocation(std::uint32_t type) const;
    void name_object(VkObjectType type, std::uint64_t handle, const std::string& name) const;

    // Queue.
    std::uint64_t query_completed();
    void retire_completed();
    bool submit_locked(std::vector<std::shared_ptr<CommandBufferState>> buffers);
    void flush_pending_writes_locked();
    // Sliced work: queued by submit_locked inside a sliced scope; the next slice goes once the
    // last one is done; everything left goes at once before other work or a wait.
    bool slicing_here() const;
    void enqueue_sliced_locked(std::vector<std::shared_ptr<CommandBufferState>> buffers);
    void send_slice_locked();
    // The GPU time of the last slice, when the device writes timestamps and the slice is done.
    std::optional<double> slice_gpu_time();
    bool make_slice_times_buffer();
    void send_backlog_locked();
    bool send_commands_locked(VkCommandBuffer cmd, std::uint64_t signal, bool slice);
    VkCommandBuffer command_buffer_locked();
    void wait_for(std::uint64_t serial);
    std::vector<std::function<void()>> collect_callbacks_locked();
    void shutdown();  // the last public handle is gone

    ~DeviceState();
};

}  // namespace irisel::gpu::detail
