/*
 * Checks submitted work, turns it into Vulkan submissions and tracks their completion by serial.
 * Queue's write methods copy data into staging memory and append a command to pending_writes;
 * submit_locked records those commands ahead of the caller's buffers, sends the result under the
 * next serial and keeps the resources alive in in_flight. query_completed reads the timeline
 * semaphore, after which retire_completed recycles what has finished and collect_callbacks_locked
 * gathers the callbacks now due. The Queue methods lock s.mutex around the shared DeviceState, and
 * the methods ending in _locked expect it to be held.
 */
#include <fmt/format.h>

#include <chrono>
#include <cstring>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "engine/gpu/formats.hpp"
#include "engine/gpu/label.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/recorder.hpp"
#include "engine/gpu/state.hpp"
#include "engine/gpu/vk_util.hpp"

namespace irisel::gpu {
namespace {


// Equals 4194304 bytes. The test is >=, so a 1024 x 1024 write at 4 bytes per texel (1024 * 1024 *
// 4 = 4194304) already takes the threaded path.
constexpr std::uint64_t kParallelCopyBytes = 4ull << 20;

// The first reason the commands can't run now, if any.
std::string submit_problem(const detail::CommandBufferState& commands) {
    if (!commands.valid) return fmt::format("command buffer {} is invalid", quoted_label(commands.label));
    if (commands.submitted) return fmt::format("command buffer {} was submitted before", quoted_label(commands.label));
    std::string problem;
    // Keeps the first problem found: once the string is set, later calls return at once. A null
    // pointer is accepted because a bound resource is checked both as a buffer and as a texture,
    // whichever it holds.
    auto check_buffer = [&](const detail::BufferState* b) {
        if (!problem.empty() || !b) return;
        if (b->destroyed) problem = fmt::format("buffer {} is destroyed", quoted_label(b->label));
        else if (b->map_state != detail::MapState::unmapped) problem = fmt::format("buffer {} is mapped", quoted_label(b->label));
    };
    auto check_texture = [&](const detail::TextureState* t) {
        if (problem.empty() && t && t->destroyed) problem = fmt::format("texture {} is destroyed", quoted_label(t->label));
    };
    for (const auto& command : commands.commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, detail::CmdDispatch>) {
                    for (const auto& g : c.groups)
                        for (const auto& r : g.group->resources) {
                            check_buffer(r.buffer.get());
                            check_texture(r.texture.get());
                        }
                } else if constexpr (std::is_same_v<T, detail::CmdCopyBufferToBuffer>) {
                    check_buffer(c.src.get());
                    check_buffer(c.dst.get());
                } else if constexpr (std::is_same_v<T, detail::CmdCopyBufferToTexture>) {
                    check_buffer(c.src.get());
                    check_texture(c.dst.get());
                } else if constexpr (std::is_same_v<T, detail::CmdCopyTextureToBuffer>) {
                    check_texture(c.src.get());
                    check_buffer(c.dst.get());
                } else if constexpr (std::is_same_v<T, detail::CmdCopyTextureToTexture>) {
                    check_texture(c.src.get());
                    check_texture(c.dst.get());
                } else if constexpr (std::is_same_v<T, detail::CmdClearBuffer>) {
                    check_buffer(c.buffer.get());
                }
            },
            command);
    }
    return problem;
}

}  // namespace

namespace detail {

// Brings completed_serial up to date and returns it. It doesn't block, so callers may poll it.
std::uint64_t DeviceState::query_completed() {
    // A submission that failed on another thread's turn at the queue: its work never ran.
    if (auto failure = gate->take_failure(); failure && !lost)
        lose(DeviceLostReason::unknown, fmt::format("vkQueueSubmit2: {}", vk_result_name(*failure)));
    // On a lost device the semaphore may stop advancing, so everything submitted counts as
    // completed. Without this, in_flight records would never retire and callbacks waiting on a
    // serial would never come due.
    if (lost) {
        completed_serial = submitted_serial;
        return completed_serial;
    }
    std::uint64_t value = 0;
    VkResult result = vkGetSemaphoreCounterValue(device, timeline, &value);
    if (result == VK_ERROR_DEVICE_LOST) {
        lose(DeviceLostReason::unknown, "vkGetSemaphoreCounterValue: VK_ERROR_DEVICE_LOST");
        value = submitted_serial;
    }
    // The maximum keeps completed_serial from going backwards, which retire_completed and the
    // callback checks rely on.
    completed_serial = std::max(completed_serial, value);
    return completed_serial;
}

// Releases what finished submissions held. Records are appended with rising serials, so the loop
// can stop at the first unfinished one: with serials 5, 6, 7 in flight and 6 completed, it pops 5
// and 6.
void DeviceState::retire_completed() {
    query_completed();
    while (!in_flight.empty() && in_flight.front().serial <= completed_serial) {
        auto& s = in_flight.front();
        // A submission without work has no command buffer to recycle. The reset must wait until
        // the serial has completed, since Vulkan forbids resetting a command buffer that is still
        // pending.
        if (s.command_buffer) {
            vkResetCommandBuffer(s.command_buffer, 0);
            free_command_buffers.push_back(s.command_buffer);
        }
        // Dropping the record also drops its shared references to the command states, and through
        // them to the resources the GPU was using.
        in_flight.pop_front();
    }
    if (staging) staging->recycle(completed_serial);
    if (pool) pool->trim();
}

// Blocks until the serial completes or the device is lost. A serial already known to be completed
// returns without a Vulkan call.
void DeviceState::wait_for(std::uint64_t serial) {
    if (lost || serial <= completed_serial) return;
    // Work still in the backlog hasn't been sent, so nothing would signal this serial until it
    // goes out.
    if (serial > queued_serial) send_backlog_locked();
    VkSemaphoreWaitInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_WAIT_INFO};
    info.semaphoreCount = 1;
    info.pSemaphores = &timeline;
    info.pValues = &serial;
    // In steps: a submission that fails in line never signals.
    for (;;) {
        // The timeout is in nanoseconds: 100'000'000 is 100 ms. On a timeout, query_completed
        // picks up a failure left in the gate and marks the device lost, which ends the loop.
        VkResult result = vkWaitSemaphores(device, &info, 100'000'000);
        if (result == VK_ERROR_DEVICE_LOST) lose(DeviceLostReason::unknown, "vkWaitSemaphores: VK_ERROR_DEVICE_LOST");
        if (result != VK_TIMEOUT) break;
        query_completed();
        if (lost) return;
    }
    query_completed();
}

// Sends the pending writes and the given buffers as one submission, or hands them over for
// slicing. Returns false when the device is lost, a buffer is refused or a Vulkan step fails;
// submitted_serial advances here only after the send has succeeded.
bool DeviceState::submit_locked(std::vector<std::shared_ptr<CommandBufferState>> buffers) {
    if (lost) return false;
    // The whole list is checked before a buffer is marked, so one bad buffer refuses the
    // submission and leaves the others free to be submitted again.
    for (const auto& b : buffers) {
        auto problem = submit_problem(*b);
        if (!problem.empty()) {
            report(ErrorType::validation, fmt::format("submit: {}", problem));
            return false;
        }
    }
    for (auto& b : buffers) b->submitted = true;
    if (slicing_here()) {
        enqueue_sliced_locked(std::move(buffers));
        return true;
    }
    // Sliced work submitted before goes first, whole.
    send_backlog_locked();
    // Decides whether a command buffer is needed. With no commands at all, cmd stays null and the
    // submission carries just its signal.
    bool has_work = !pending_writes->commands.empty();
    for (const auto& b : buffers) has_work = has_work || !b->commands.empty();

    // The recorder stamps this number on the resources it touches, and the timeline reaches it
    // when the work is done. It is stored in submitted_serial later, so a failure before that
    // leaves the number unused.
    std::uint64_t serial = submitted_serial + 1;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (has_work) {
        cmd = command_buffer_locked();
        if (!cmd) return false;
        Recorder recorder(*this, cmd, serial);
        // Queued writes go first: a write_buffer call made before submit must be visible to the
        // commands of that submit.
        for (const auto& c : pending_writes->commands) recorder.record(c);
        for (const auto& b : buffers)
            for (const auto& c : b->commands) recorder.record(c);
        // Must come before vkEndCommandBuffer, because it still records the barriers that let the
        // host read mappable buffers.
        recorder.finish();
        VkResult result = vkEndCommandBuffer(cmd);
        if (result != VK_SUCCESS) {
            report_vk(result, "submit");
            return false;
        }
    }

    // An empty submission still signals, so work-done callbacks and map requests see it.
    if (!send_commands_locked(cmd, serial, false)) return false;
    submitted_serial = serial;
    Submission record{serial, cmd, std::move(buffers)};
    // The record takes over the pending writes too, so their destination resources live until the
    // GPU is done with them. The move leaves pending_writes null, and the next line must replace
    // it before another write appends to it.
    record.commands.push_back(std::move(pending_writes));
    pending_writes = std::make_shared<CommandBufferState>();
    in_flight.push_back(std::move(record));
    // Ties the staging memory used so far to this serial; retire_completed later passes the
    // completed serial to recycle.
    staging->retire(serial);
    return true;
}

// Submits queued writes by themselves. With nothing queued it does nothing, so it adds no serial.
void DeviceState::flush_pending_writes_locked() {
    if (!pending_writes->commands.empty()) submit_locked({});
}

// Takes the due map and work-done callbacks off their lists and returns them without calling them.
// Entries not yet due are moved to a new list, which keeps their order.
std::vector<std::function<void()>> DeviceState::collect_callbacks_locked() {
    std::vector<std::function<void()>> callbacks;
    std::vector<PendingMap> maps_left;
    for (auto& m : pending_maps) {
        // A request that would succeed must wait for its serial. One that already carries another
        // status has nothing to wait for and is reported now.
        if (m.status == MapStatus::success && m.serial > completed_serial) {
            maps_left.push_back(std::move(m));
            continue;
        }
        MapStatus status = m.status;
        auto& b = *m.buffer;
        // The wait is over, but a destroyed buffer or a lost device has no usable contents, so the
        // request ends as aborted and the buffer returns to unmapped.
        if (status == MapStatus::success && (lost || b.destroyed)) {
            status = MapStatus::aborted;
            b.map_state = MapState::unmapped;
        }
        if (status == MapStatus::success && b.map_state == MapState::pending) {
            b.map_state = MapState::mapped;
            if (!b.sync.initialized) {  // never written: reads as zeros
                std::memset(b.host, 0, b.vk_size);
                b.sync.initialized = true;
            }
            if (!b.host_coherent) {
                VkMappedMemoryRange range{VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE};
                range.memory = b.memory;
                range.offset = b.allocation.offset;
                range.size = VK_WHOLE_SIZE;
                vkInvalidateMappedMemoryRanges(device, 1, &range);
            }
        }
        // The callback and the final status are captured by value, since the request itself goes
        // away with the old list. A request may come without a callback, hence the test.
        callbacks.push_back([cb = std::move(m.callback), status] {
            if (cb) cb(status);
        });
    }
    pending_maps = std::move(maps_left);
    std::vector<PendingDone> done_left;
    for (auto& d : pending_done) {
        // Due once its serial is completed: with completed_serial 7, entries for 6 and 7 go out
        // and one for 8 stays.
        if (d.serial > completed_serial) done_left.push_back(std::move(d));
        else callbacks.push_back(std::move(d.callback));
    }
    pending_done = std::move(done_left);
    return callbacks;
}

}  // namespace detail

namespace {

// One stretch of a command buffer: a labelled pass, or the commands between passes.
struct Stretch {
    // Empty for the commands between passes, which are submitted but not timed.
    std::optional<std::string> label;
    std::shared_ptr<detail::CommandBufferState> commands;
};

// Cuts the buffers into stretches at the outermost labels. The sequence copy, push A, dispatch,
// push B, dispatch, pop, pop, clear gives three: the copy, all of A with B inside it, and the
// clear. A stretch doesn't cross from one buffer into the next.
std::vector<Stretch> split_at_passes(const std::vector<std::shared_ptr<detail::CommandBufferState>>& buffers) {
    std::vector<Stretch> out;
    auto start = [&](std::optional<std::string> label, const std::string& buffer_label) {
        out.push_back({std::move(label), std::make_shared<detail::CommandBufferState>()});
        out.back().commands->label = buffer_label;
    };
    for (const auto& b : buffers) {
        // Counts open labels. A push at depth 0 opens a new stretch before the push itself is
        // stored, and the pop that brings the depth back to 0 is stored before the next stretch
        // opens, so a pass keeps its own push and pop.
        int depth = 0;
        start(std::nullopt, b->label);
        for (const auto& c : b->commands) {
            if (const auto* push = std::get_if<detail::CmdPushLabel>(&c); push && depth++ == 0)
                start(push->label, b->label);
            out.back().commands->commands.push_back(c);
            if (std::holds_alternative<detail::CmdPopLabel>(c) && --depth == 0) start(std::nullopt, b->label);
        }
    }
    // Every start leaves a stretch behind, even when no command follows, for example between two
    // adjacent passes. Those are dropped so they don't become submissions of their own.
    std::erase_if(out, [](const Stretch& s) { return s.commands->commands.empty(); });
    return out;
}

// Without timestamps: each labelled pass goes alone and is waited for, its wall time reported.
void submit_timing_passes(detail::DeviceState& s, std::vector<std::shared_ptr<detail::CommandBufferState>> buffers,
                          PassProfiler& profiler) {
    // Times are gathered here and handed to the profiler after the lock is released.
    std::vector<std::pair<std::string, std::uint64_t>> timed;
    {
        std::scoped_lock lock(s.mutex);
        // Checked up front, so that a bad buffer late in the list can't stop the work after
        // earlier passes have already run.
        for (const auto& b : buffers) {
            auto problem = submit_problem(*b);
            if (!problem.empty()) return s.report(ErrorType::validation, fmt::format("submit: {}", problem));
        }
        // The stretches are new states that hold copies of the commands, so submit_locked marks
        // those. The caller's buffers have to be marked here, or they could be submitted twice.
        for (auto& b : buffers) b->submitted = true;
        // Sends queued uploads ahead of the passes; otherwise the first pass would carry them and
        // its time would include them.
        s.flush_pending_writes_locked();
        for (auto& stretch : split_at_passes(buffers)) {
            if (!stretch.label) {
                s.submit_locked({stretch.commands});
                continue;
            }
            // Waits for earlier work before starting the clock, so the pass isn't charged for it.
            // The measured time still includes recording and submitting the pass.
            s.wait_for(s.submitted_serial);
            auto begin = std::chrono::steady_clock::now();
            // A pass that couldn't be submitted gets no time, and the remaining stretches are
            // still tried.
            if (!s.submit_locked({stretch.commands})) continue;
            s.wait_for(s.submitted_serial);
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin);
            timed.emplace_back(std::move(*stretch.label), static_cast<std::uint64_t>(ns.count()));
        }
    }
    for (auto& [label, ns] : timed) profiler.pass_timed_on_cpu(label, ns);
}

}  // namespace

// Collects the states behind the handles and submits them as one unit. One empty handle refuses
// the whole call before anything is marked or sent.
void Queue::submit(std::span<const CommandBuffer> buffers) const {
    auto& s = *owner_->state;
    std::vector<std::shared_ptr<detail::CommandBufferState>> states;
    for (const auto& b : buffers) {
        if (!b.state()) {
            s.report(ErrorType::validation, "submit: an empty command buffer handle");
            return;
        }
        states.push_back(b.state());
    }
    // A profiler that times on the CPU needs the buffers split and waited for. That path takes the
    // lock itself, so it branches off before the lock below.
    if (auto profiler = s.active_profiler(); profiler && profiler->times_on_cpu())
        return submit_timing_passes(s, std::move(states), *profiler);
    std::scoped_lock lock(s.mutex);
    s.submit_locked(std::move(states));
}

// Copies the data into staging memory and queues the GPU copy for the next submission. The
// caller's data may be reused as soon as this returns.
void Queue::write_buffer(const Buffer& buffer, std::uint64_t offset, std::span<const std::byte> data) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    auto* b = buffer.state().get();
    // The tests form one chain whose order matters: the null test guards the later ones, and the
    // range test subtracts offset from size only after offset is known not to exceed it, so it
    // can't wrap. With a size of 16 and an offset of 12, 8 bytes are refused because 8 > 4.
    std::string problem;
    if (!b) problem = "no buffer";
    else if (!b->valid) problem = fmt::format("buffer {} is invalid", quoted_label(b->label));
    else if (b->destroyed) problem = fmt::format("buffer {} is destroyed", quoted_label(b->label));
    else if (!(b->usage & BufferUsage::copy_dst)) problem = fmt::format("buffer {} lacks the copy_dst usage", quoted_label(b->label));
    else if (b->map_state != detail::MapState::unmapped) problem = fmt::format("buffer {} is mapped", quoted_label(b->label));
    else if (offset % 4 || data.size() % 4) problem = "offset and size must be multiples of 4";
    else if (offset > b->size || data.size() > b->size - offset)
        problem = fmt::format("{} bytes at {} go beyond the {} bytes of buffer {}", data.size(), offset, b->size,
                              quoted_label(b->label));
    if (!problem.empty()) return s.report(ErrorType::validation, fmt::format("write_buffer: {}", problem));
    // Comes after validation, so an empty write with bad arguments is still reported.
    if (data.empty() || s.lost) return;
    auto slice = s.staging->allocate(data.size());
    if (!slice) return s.report(ErrorType::out_of_memory, fmt::format("write_buffer: no staging memory for {} bytes", data.size()));
    std::memcpy(slice->host, data.data(), data.size());
    // The write will travel with the next submission, whose serial is one above the last. Marking
    // the use now shows the buffer as in use before the copy has been recorded.
    b->sync.last_use_serial = s.submitted_serial + 1;
    s.pending_writes->commands.push_back(
        detail::CmdStagedBufferWrite{slice->buffer, slice->offset, buffer.state(), offset, data.size()});
}

namespace {

// Asks for the profiler again, since the flag the caller read is separate from the profiler
// pointer, which may be null.
void report_upload(detail::DeviceState& s, std::chrono::steady_clock::time_point start) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    if (auto profiler = s.active_profiler()) profiler->host_work_timed(HostWork::upload, static_cast<std::uint64_t>(ns.count()));
}

// Returns the first reason the write can't be done, or an empty string. The null test must stay
// first, as the later ones read through t.
std::string texture_write_problem(const detail::TextureState* t, const TexelCopyTexture& dst, Extent3d size) {
    if (!t) return "no texture";
    if (!t->valid) return fmt::format("texture {} is invalid", quoted_label(t->label));
    if (t->destroyed) return fmt::format("texture {} is destroyed", quoted_label(t->label));
    if (!(t->desc.usage & TextureUsage::copy_dst)) return fmt::format("texture {} lacks the copy_dst usage", quoted_label(t->label));
    if (dst.mip_level != 0) return "only mip level 0 exists";
    // Sums are widened to 64 bits: in 32 bits an origin of 4294967295 plus a width of 2 would wrap
    // to 1 and pass the test.
    if (std::uint64_t{dst.origin.x} + size.width > t->desc.size.width ||
        std::uint64_t{dst.origin.y} + size.height > t->desc.size.height ||
        std::uint64_t{dst.origin.z} + size.depth_or_array_layers > t->desc.size.depth_or_array_layers)
        return fmt::format("region outside texture {}", quoted_label(t->label));
    return {};
}

}  // namespace

// Lets the caller produce texels straight in staging memory, which saves a copy. The function gets
// the span to fill and the number of bytes per row; rows and layers lie tightly packed.
void Queue::write_texture_with(const TexelCopyTexture& dst, Extent3d size,
                               const std::function<void(std::span<std::byte>, std::uint64_t)>& fill) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    auto* t = dst.texture.state().get();
    std::string problem = texture_write_problem(t, dst, size);
    if (!problem.empty()) return s.report(ErrorType::validation, fmt::format("write_texture: {}", problem));
    // Empty regions end here, before a staging allocation of zero bytes is made or fill is called.
    if (size.width == 0 || size.height == 0 || size.depth_or_array_layers == 0 || s.lost) return;
    std::uint64_t row = std::uint64_t{size.width} * texel_size(t->desc.format);
    std::uint64_t total = row * size.height * size.depth_or_array_layers;
    auto slice = s.staging->allocate(total);
    if (!slice) return s.report(ErrorType::out_of_memory, fmt::format("write_texture: no staging memory for {} bytes", total));
    // The clock is read only when profiling is on. Relaxed order is enough because the flag merely
    // decides whether to measure.
    const bool timed = s.profiling.load(std::memory_order_relaxed);
    const auto start = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    // Runs while s.mutex is held, so a slow fill delays other threads that need the device state.
    fill(std::span<std::byte>(slice->host, total), row);
    if (timed) report_upload(s, start);
    t->sync.last_use_serial = s.submitted_serial + 1;
    detail::BufferImageCopy region{slice->offset, static_cast<std::uint32_t>(row), size.height, 0, dst.origin, size};
    s.pending_writes->commands.push_back(detail::CmdStagedTextureWrite{slice->buffer, dst.texture.state(), region});
}

// Validates the caller's layout, packs the rows tightly into staging memory and queues the copy to
// the texture for the next submission.
void Queue::write_texture(const TexelCopyTexture& dst, std::span<const std::byte> data,
                          const TexelCopyBufferLayout& layout, Extent3d size) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    auto* t = dst.texture.state().get();
    std::string problem = texture_write_problem(t, dst, size);
    // The size is computed even when a problem was found, so a null texture needs the guard here.
    std::uint64_t texel = t ? texel_size(t->desc.format) : 0;
    std::uint64_t row = std::uint64_t{size.width} * texel;
    // Zero means the layers follow one another without spare rows, so the copy's height is used.
    std::uint32_t rows = layout.rows_per_image ? layout.rows_per_image : size.height;
    std::uint64_t layers = size.depth_or_array_layers;
    // The row pitch matters only when a second row or layer follows. A single row may leave it at
    // 0; the stride below then falls back to the row's own size.
    if (problem.empty() && (size.height > 1 || layers > 1) && layout.bytes_per_row < row)
        problem = fmt::format("bytes per row {} below the row's {} bytes", layout.bytes_per_row, row);
    if (problem.empty() && rows < size.height) problem = "rows per image below the copy's height";
    bool empty = size.width == 0 || size.height == 0 || layers == 0;
    // The empty case must be kept out: height - 1 and layers - 1 are unsigned and would wrap at
    // zero.
    if (problem.empty() && !empty) {
        std::uint64_t stride = std::max<std::uint64_t>(layout.bytes_per_row, row);
        // The last row needs just its own bytes, without padding. With offset 0, stride 256, row
        // 100, 4 rows per image, height 4 and 2 layers: 1024 + 768 + 100 = 1892 bytes, not 2048.
        std::uint64_t needed = layout.offset + stride * rows * (layers - 1) + stride * (size.height - 1) + row;
        if (needed > data.size())
            problem = fmt::format("{} bytes of data, the write needs {}", data.size(), needed);
    }
    if (!problem.empty()) return s.report(ErrorType::validation, fmt::format("write_texture: {}", problem));
    if (empty || s.lost) return;

    // Staged with tightly packed rows.
    std::uint64_t total = row * size.height * layers;
    auto slice = s.staging->allocate(total);
    if (!slice) return s.report(ErrorType::out_of_memory, fmt::format("write_texture: no staging memory for {} bytes", total));
    std::uint64_t stride = std::max<std::uint64_t>(layout.bytes_per_row, row);
    // Large uploads are copied by several threads: one thread alone can't saturate memory.
    auto copy_rows = [&](std::uint64_t first, std::uint64_t last) {
        for (std::uint64_t i = first; i < last; ++i) {
            // Maps the packed row back to its layer and its row there. With height 4 and 6 rows
            // per image, row 5 is z 1, y 1, which is source row 1 * 6 + 1 = 7.
            std::uint64_t z = i / size.height, y = i % size.height;
            std::memcpy(slice->host + i * row, data.data() + layout.offset + (z * rows + y) * stride, row);
        }
    };
    std::uint64_t row_count = std::uint64_t{size.height} * layers;
    const bool timed = s.profiling.load(std::memory_order_relaxed);
    const auto start = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    if (total >= kParallelCopyBytes) {
        // Returns when all ranges are done, so the captured references stay valid and the time
        // below covers the whole copy.
        tbb::parallel_for(tbb::blocked_range<std::uint64_t>(0, row_count),
                          [&](const tbb::blocked_range<std::uint64_t>& r) { copy_rows(r.begin(), r.end()); });
    } else {
        copy_rows(0, row_count);
    }
    if (timed) report_upload(s, start);
    t->sync.last_use_serial = s.submitted_serial + 1;
    // Describes the packed staging copy, not the caller's layout: the pitch is the bare row and
    // the rows per image equal the height.
    detail::BufferImageCopy region{slice->offset, static_cast<std::uint32_t>(row), size.height, 0, dst.origin, size};
    s.pending_writes->commands.push_back(detail::CmdStagedTextureWrite{slice->buffer, dst.texture.state(), region});
}

// Registers a callback for everything submitted so far, including writes queued before the call.
// It is stored here and goes out through collect_callbacks_locked, even when the work has already
// finished.
void Queue::on_submitted_work_done(std::function<void()> callback) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    // Must run before submitted_serial is read below; otherwise queued writes would belong to a
    // later serial and the callback could come before them.
    s.flush_pending_writes_locked();
    s.pending_done.push_back({s.submitted_serial, std::move(callback)});
}

}  // namespace irisel::gpu
