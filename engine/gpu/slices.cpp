// Sliced submissions: work submitted inside a sliced scope waits in a backlog and goes to the
// queue a few milliseconds of GPU time at a time, the next slice once the last one is done.
// Whoever else submits to the one queue (the window's frames) then waits behind one slice, not
// behind the whole render. The commands stay the same and keep their
// order; a large dispatch runs as bands of its workgroups (each with its base workgroup) and a
// large copy as bands of its rows, which gives the same results.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/recorder.hpp"
#include "engine/gpu/state.hpp"

namespace irisel::gpu {
namespace detail {
namespace {

using Clock = std::chrono::steady_clock;

// What a command costs: its kind's key and how many of the kind's units it has.
struct Cost {
    std::string key;
    double units = 0;
};

// A command that can go in bands: how many, and the cost of one.
struct Bands {
    std::uint32_t count = 1;
    Cost each;
};

// First guesses, until a slice of the kind was seen: a slow workgroup, a slow copy.
double default_unit_cost(const std::string& key) {
    if (key.starts_with("dispatch:")) return 8'000.0;
    if (key == "render") return 20.0;
    return 2.0;
}

bool plain_2d(const TextureState& t) { return t.desc.dimension == TextureDimension::d2 && t.layer_count() == 1; }

std::optional<Bands> bands_of(const Command& command) {
    return std::visit(
        [](const auto& c) -> std::optional<Bands> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CmdDispatch>) {
                const std::string key = "dispatch:" + c.pipeline->label;
                if (c.z > 1) return Bands{c.z, {key, double(c.x) * c.y}};
                if (c.y > 1) return Bands{c.y, {key, double(c.x)}};
                return Bands{c.x, {key, 1.0}};
            } else if constexpr (std::is_same_v<T, CmdStagedTextureWrite> || std::is_same_v<T, CmdCopyBufferToTexture>) {
                if (!plain_2d(*c.dst) || c.region.extent.depth_or_array_layers != 1) return std::nullopt;
                return Bands{c.region.extent.height, {"copy", double(c.region.extent.width) * texel_size(c.dst->desc.format)}};
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToTexture>) {
                if (!plain_2d(*c.src) || !plain_2d(*c.dst) || c.extent.depth_or_array_layers != 1) return std::nullopt;
                return Bands{c.extent.height, {"copy", double(c.extent.width) * texel_size(c.src->desc.format)}};
            } else {
                return std::nullopt;
            }
        },
        command);
}

// The cost of a command that goes whole.
Cost cost_of(const Command& command) {
    return std::visit(
        [](const auto& c) -> Cost {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CmdRenderPass>) {
                const auto& size = c.view->texture->desc.size;
                return {"render", double(size.width) * size.height * std::max<std::size_t>(c.draws.size(), 1)};
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToBuffer>) {
                return {"copy", double(c.region.extent.width) * c.region.extent.height * c.region.extent.depth_or_array_layers *
                                    texel_size(c.src->desc.format)};
            } else if constexpr (std::is_same_v<T, CmdCopyBufferToBuffer> || std::is_same_v<T, CmdStagedBufferWrite>) {
                return {"copy", double(c.size)};
            } else if constexpr (std::is_same_v<T, CmdClearBuffer>) {
                return {"copy", double(c.size) / 4};
            } else if constexpr (std::is_same_v<T, CmdClearTexture>) {
                const auto& size = c.texture->desc.size;
                return {"copy", double(size.width) * size.height * c.layer_count * texel_size(c.texture->desc.format) / 4};
            } else {
                return {"copy", 0.0};
            }
        },
        command);
}

// Bands [first, first + count) of a command that goes in bands.
Command band(const Command& command, std::uint32_t first, std::uint32_t count) {
    return std::visit(
        [&](const auto& c) -> Command {
            using T = std::decay_t<decltype(c)>;
            T part = c;
            if constexpr (std::is_same_v<T, CmdDispatch>) {
                if (c.z > 1) part.base_z += first, part.z = count;
                else if (c.y > 1) part.base_y += first, part.y = count;
                else part.base_x += first, part.x = count;
            } else if constexpr (std::is_same_v<T, CmdStagedTextureWrite> || std::is_same_v<T, CmdCopyBufferToTexture>) {
                const std::uint64_t row = c.region.extent.height > 1
                                              ? c.region.bytes_per_row
                                              : std::uint64_t{c.region.extent.width} * texel_size(c.dst->desc.format);
                part.region.buffer_offset += row * first;
                part.region.origin.y += first;
                part.region.extent.height = count;
                part.region.rows_per_image = count;
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToTexture>) {
                part.src_origin.y += first;
                part.dst_origin.y += first;
                part.extent.height = count;
            }
            return part;
        },
        command);
}

// A copy about to go in bands that writes its target whole: the target needs no zeros first,
// as the whole copy would have needed none (the other bands follow before any other work).
void mark_whole_write(const Command& command) {
    std::visit(
        [](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CmdStagedTextureWrite> || std::is_same_v<T, CmdCopyBufferToTexture>) {
                if (c.region.origin.x == 0 && c.region.origin.y == 0 && c.region.extent == c.dst->desc.size)
                    c.dst->sync.initialized = true;
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToTexture>) {
                if (c.dst_origin.x == 0 && c.dst_origin.y == 0 && c.extent == c.dst->desc.size) c.dst->sync.initialized = true;
            }
        },
        command);
}

// The resources a command reaches, marked as used by work of this serial: nothing frees them
// while the work waits to be recorded.
void mark_used(const Command& command, std::uint64_t serial) {
    auto use = [serial](SyncState& s) { s.last_use_serial = std::max(s.last_use_serial, serial); };
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CmdDispatch>) {
                for (const auto& g : c.groups)
                    for (const auto& r : g.group->resources) {
                        if (r.buffer) use(r.buffer->sync);
                        if (r.texture) use(r.texture->sync);
                    }
            } else if constexpr (std::is_same_v<T, CmdCopyBufferToBuffer>) {
                use(c.src->sync), use(c.dst->sync);
            } else if constexpr (std::is_same_v<T, CmdCopyBufferToTexture> || std::is_same_v<T, CmdCopyTextureToTexture>) {
                use(c.src->sync), use(c.dst->sync);
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToBuffer>) {
                // A read-back buffer the GPU never touched gets its padding zeroed when recorded.
                use(c.src->sync);
            } else if constexpr (std::is_same_v<T, CmdStagedBufferWrite> || std::is_same_v<T, CmdStagedTextureWrite>) {
                use(c.dst->sync);
            } else if constexpr (std::is_same_v<T, CmdClearBuffer>) {
                use(c.buffer->sync);
            } else if constexpr (std::is_same_v<T, CmdClearTexture>) {
                use(c.texture->sync);
            }
        },
        command);
}

double unit_cost(const Slicing& s, const std::string& key) {
    auto it = s.unit_costs.find(key);
    return it == s.unit_costs.end() ? default_unit_cost(key) : it->second;
}

// The slice that just finished shares its time among its kinds by their estimated part. Its
// time is known as well as the polls tell it: between the last poll that saw it running and
// this one. After a long gap (the thread drew a frame meanwhile) only an upper bound is known,
// which can only lower the estimate. A longer time counts less than a shorter one: times come
// out long rather than short.
void learn(Slicing& s, Clock::time_point now, std::optional<double> gpu_ns) {
    double estimate = 0;
    for (const auto& [key, units] : s.in_flight) estimate += unit_cost(s, key) * units;
    if (!(estimate > 0)) return;
    const auto ns_between = [](Clock::time_point a, Clock::time_point b) {
        return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
    };
    const double upper = ns_between(s.sent_at, now);
    const bool sharp = gpu_ns || ns_between(s.seen_running, now) <= 2e6;
    if (!sharp && upper >= estimate) return;
    const double ns = gpu_ns ? *gpu_ns : sharp ? (ns_between(s.sent_at, s.seen_running) + upper) / 2 : upper;
    std::vector<std::pair<std::string, double>> seen;
    for (const auto& [key, units] : s.in_flight) {
        if (!(units > 0)) continue;
        const double old = unit_cost(s, key);
        const double measured = ns * (old * units / estimate) / units;
        seen.emplace_back(key, measured < old ? 0.5 * old + 0.5 * measured : 0.75 * old + 0.25 * measured);
    }
    for (auto& [key, cost] : seen) s.unit_costs[key] = cost;
}

}  // namespace

std::optional<double> DeviceState::slice_gpu_time() {
    if (!slicing.times || !slicing.times_host || !timestamps) return std::nullopt;
    // The slice copied them before it signalled its end.
    return static_cast<double>(timestamp_nanoseconds(slicing.times_host[0], slicing.times_host[1], *timestamps));
}

bool DeviceState::slicing_here() const {
    return slicing.depth > 0 && slicing.thread == std::this_thread::get_id();
}

VkCommandBuffer DeviceState::command_buffer_locked() {
    retire_completed();
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (!free_command_buffers.empty()) {
        cmd = free_command_buffers.back();
        free_command_buffers.pop_back();
    } else {
        VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
        allocate.commandPool = command_pool;
        allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocate.commandBufferCount = 1;
        VkResult result = vkAllocateCommandBuffers(device, &allocate, &cmd);
        if (result != VK_SUCCESS) {
            report_vk(result, "submit");
            return VK_NULL_HANDLE;
        }
    }
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(cmd, &begin);
    return cmd;
}

bool DeviceState::send_commands_locked(VkCommandBuffer cmd, std::uint64_t signal, bool slice) {
    QueueGate::Submission submission;
    submission.commands = cmd;
    std::size_t count = 0;
    if (signal != 0) submission.timeline_signals[count++] = {timeline, signal};
    if (slice) submission.timeline_signals[count++] = {slicing.timeline, slicing.sent + 1};
    // Sent now, or in line behind another thread's call into the queue (sent when it ends).
    const VkResult result = gate->send(submission);
    if (result != VK_SUCCESS) {
        report_vk(result, "vkQueueSubmit2");
        if (cmd) free_command_buffers.push_back(cmd);
        return false;
    }
    if (slice) ++slicing.sent;
    if (signal != 0) queued_serial = signal;
    return true;
}

void DeviceState::enqueue_sliced_locked(std::vector<std::shared_ptr<CommandBufferState>> buffers) {
    SlicedWork work;
    work.serial = ++submitted_serial;
    work.commands = std::move(pending_writes->commands);
    for (const auto& b : buffers) work.commands.insert(work.commands.end(), b->commands.begin(), b->commands.end());
    for (const auto& c : work.commands) mark_used(c, work.serial);
    work.buffers = std::move(buffers);
    work.withdrawal = slicing.withdrawal;
    pending_writes = std::make_shared<CommandBufferState>();
    staging->retire(work.serial);
    slicing.backlog.push_back(std::move(work));
    send_slice_locked();
}

void DeviceState::send_slice_locked() {
    auto& s = slicing;
    if (lost) s.backlog.clear();
    if (s.backlog.empty()) return;
    std::uint64_t done = 0;
    const auto now = Clock::now();
    if (vkGetSemaphoreCounterValue(device, s.timeline, &done) != VK_SUCCESS) return;
    if (done < s.sent) {
        s.seen_running = now;
        return;
    }
    if (!s.in_flight.empty()) learn(s, now, slice_gpu_time());
    s.in_flight.clear();

    VkCommandBuffer cmd = command_buffer_locked();
    if (!cmd) return;
    if (s.times) {
        vkCmdResetQueryPool(cmd, s.times, 0, 2);
        vkCmdWriteTimestamp(cmd, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, s.times, 0);
    }
    Recorder recorder(*this, cmd, submitted_serial);
    auto sent = std::make_shared<CommandBufferState>();
    auto record = [&](Command c) {
        recorder.record(c);
        sent->commands.push_back(std::move(c));
    };
    Submission done_work{0, cmd, {sent}};
    // The window's frames go between the slices: when they take longer than the budget, slices
    // as long as a frame (up to two budgets) keep the work from starving behind them.
    const auto frame = std::min(gate->recent_hold(), 2 * s.budget);
    const double budget = static_cast<double>(std::max(s.budget, frame).count());
    double spent = 0;
    bool full = false;
    for (const auto& label : s.backlog.front().open_labels) recorder.record(CmdPushLabel{label});
    while (!s.backlog.empty() && !full) {
        auto& work = s.backlog.front();
        while (work.next < work.commands.size() && !full) {
            const Command& c = work.commands[work.next];
            if (work.withdrawn) {
                record(work.bands_sent > 0 ? band(c, work.bands_sent, bands_of(c)->count - work.bands_sent) : c);
                work.bands_sent = 0;
                ++work.next;
            } else if (const auto* push = std::get_if<CmdPushLabel>(&c)) {
                work.open_labels.push_back(push->label);
                record(c);
                ++work.next;
            } else if (std::holds_alternative<CmdPopLabel>(c)) {
                if (!work.open_labels.empty()) work.open_labels.pop_back();
                record(c);
                ++work.next;
            } else if (const auto bands = bands_of(c)) {
                const double each = unit_cost(s, bands->each.key) * bands->each.units;
                const std::uint32_t left = bands->count - work.bands_sent;
                std::uint32_t fit = each > 0 ? static_cast<std::uint32_t>(std::min<double>(
                                                   std::floor((budget - spent) / each), static_cast<double>(left)))
                                             : left;
                if (fit == 0 && spent > 0) {
                    full = true;
                    break;
                }
                fit = std::clamp<std::uint32_t>(fit, 1, left);
                if (work.bands_sent == 0 && fit < bands->count) mark_whole_write(c);
                record(fit == bands->count ? c : band(c, work.bands_sent, fit));
                s.in_flight.emplace_back(bands->each.key, bands->each.units * fit);
                spent += each * fit;
                work.bands_sent += fit;
                if (work.bands_sent < bands->count) {
                    full = true;
                    break;
                }
                work.bands_sent = 0;
                ++work.next;
            } else {
                const Cost cost = cost_of(c);
                const double price = unit_cost(s, cost.key) * cost.units;
                if (spent > 0 && spent + price > budget) {
                    full = true;
                    break;
                }
                record(c);
                s.in_flight.emplace_back(cost.key, cost.units);
                spent += price;
                ++work.next;
            }
            full = full || spent >= budget;
        }
        if (work.next < work.commands.size()) break;
        // Signalling a later serial tells that every earlier one is done too.
        done_work.serial = work.serial;
        for (auto& b : work.buffers) done_work.commands.push_back(std::move(b));
        s.backlog.pop_front();
    }
    // A label left open closes with the slice and opens again with the next.
    if (!s.backlog.empty())
        for (std::size_t i = 0; i < s.backlog.front().open_labels.size(); ++i) recorder.record(CmdPopLabel{});
    recorder.finish();
    if (s.times) {
        vkCmdWriteTimestamp(cmd, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, s.times, 1);
        vkCmdCopyQueryPoolResults(cmd, s.times, 0, 2, s.times_buffer, 0, sizeof(std::uint64_t),
                                  VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT);
        VkMemoryBarrier to_host{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
        to_host.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        to_host.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &to_host, 0, nullptr,
                             0, nullptr);
    }
    vkEndCommandBuffer(cmd);
    const std::uint64_t signal = done_work.serial;
    if (done_work.serial == 0) done_work.serial = s.backlog.front().serial;
    s.sent_at = s.seen_running = Clock::now();
    if (send_commands_locked(cmd, signal, true)) in_flight.push_back(std::move(done_work));
}

void DeviceState::send_backlog_locked() {
    auto& s = slicing;
    if (lost) s.backlog.clear();
    if (s.backlog.empty()) return;
    s.in_flight.clear();
    VkCommandBuffer cmd = command_buffer_locked();
    if (!cmd) return;
    Recorder recorder(*this, cmd, submitted_serial);
    auto sent = std::make_shared<CommandBufferState>();
    Submission done_work{0, cmd, {sent}};
    for (auto& work : s.backlog) {
        for (const auto& label : work.open_labels) recorder.record(CmdPushLabel{label});
        for (std::size_t i = work.next; i < work.commands.size(); ++i) {
            const Command& c = work.commands[i];
            Command rest = c;
            if (i == work.next && work.bands_sent > 0) {
                const auto bands = bands_of(c);
                rest = band(c, work.bands_sent, bands->count - work.bands_sent);
            }
            recorder.record(rest);
            sent->commands.push_back(std::move(rest));
        }
        done_work.serial = work.serial;
        for (auto& b : work.buffers) done_work.commands.push_back(std::move(b));
    }
    s.backlog.clear();
    recorder.finish();
    vkEndCommandBuffer(cmd);
    if (send_commands_locked(cmd, done_work.serial, true)) in_flight.push_back(std::move(done_work));
}

}  // namespace detail

SlicedSubmissions::SlicedSubmissions(const Device& device, WithdrawalMark mark) : device_(device) {
    auto& s = *device_.state();
    std::scoped_lock lock(s.mutex);
    if (s.slicing.depth > 0 && s.slicing.thread != std::this_thread::get_id()) return;
    s.slicing.thread = std::this_thread::get_id();
    ++s.slicing.depth;
    outer_mark_ = s.slicing.withdrawal;
    if (mark) s.slicing.withdrawal = std::move(mark);
    active_ = true;
}

SlicedSubmissions::~SlicedSubmissions() {
    if (!active_) return;
    auto& s = *device_.state();
    std::scoped_lock lock(s.mutex);
    s.slicing.withdrawal = std::move(outer_mark_);
    if (--s.slicing.depth == 0) s.slicing.thread.reset();
}

bool Device::withdraw_sliced_work() const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    bool withdrawn = false;
    for (auto& work : s.slicing.backlog) {
        if (!work.withdrawal) continue;
        const auto staged_write = [](const detail::Command& c) {
            return std::holds_alternative<detail::CmdStagedBufferWrite>(c) ||
                   std::holds_alternative<detail::CmdStagedTextureWrite>(c);
        };
        // A write that went in part goes on where it stopped; any other command is dropped whole.
        auto rest = work.commands.begin() + static_cast<std::ptrdiff_t>(work.next);
        if (rest != work.commands.end() && !staged_write(*rest)) work.bands_sent = 0;
        work.commands.erase(
            std::remove_if(rest, work.commands.end(), [&](const detail::Command& c) { return !staged_write(c); }),
            work.commands.end());
        work.open_labels.clear();
        work.withdrawn = true;
        work.withdrawal->store(true);
        work.withdrawal.reset();
        withdrawn = true;
    }
    return withdrawn;
}

bool Device::has_sliced_work() const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    return !s.slicing.backlog.empty();
}

void Device::set_slice_budget(std::chrono::nanoseconds budget) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.mutex);
    s.slicing.budget = budget;
}

}  // namespace irisel::gpu
