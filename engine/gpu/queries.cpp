/*
 * Handles timestamp queries and the optional pass profiler. Query sets are created here, passes
 * get their timestamp writes from begin_timestamps, and resolve_query_set records the copy of
 * results into a buffer. Errors in creation go to the device, while errors in recording fail the
 * encoder. The profiler sits in the device state behind a mutex, with an atomic flag in front, so
 * that unprofiled work skips the lock.
 */
#include <fmt/format.h>

#include "engine/gpu/gpu.hpp"
#include "engine/gpu/label.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/state.hpp"
#include "engine/gpu/vk_util.hpp"

namespace irisel::gpu {

std::uint64_t timestamp_nanoseconds(std::uint64_t begin, std::uint64_t end, const TimestampSupport& support) {
    // A shift by 64 is undefined, hence the separate case for full-width counters.
    const std::uint64_t mask = support.valid_bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << support.valid_bits) - 1;
    // The final mask handles a counter that wrapped between the two reads: with 8 valid bits, 250
    // to 4 gives 10 ticks.
    const std::uint64_t ticks = ((end & mask) - (begin & mask)) & mask;
    // Adding 0.5 before the cut to an integer rounds to the nearest nanosecond.
    return static_cast<std::uint64_t>(static_cast<double>(ticks) * support.period_ns + 0.5);
}

namespace detail {

QuerySetState::~QuerySetState() {
    if (pool) vkDestroyQueryPool(device->device, pool, nullptr);
}

// Returns its own reference, so the profiler lives through the caller's use even if another thread
// replaces it. The flag is just a shortcut; the pointer read under the lock decides, and it can be
// null if profiling was switched off in between.
std::shared_ptr<PassProfiler> DeviceState::active_profiler() {
    if (!profiling.load(std::memory_order_relaxed)) return nullptr;
    std::scoped_lock lock(profiler_mutex);
    return profiler;
}

}  // namespace detail

// An empty handle counts 0 queries; a refused set still tells the count it was asked for.
std::uint32_t QuerySet::count() const { return state_ ? state_->count : 0; }
QueryType QuerySet::type() const { return state_ ? state_->type : QueryType::timestamp; }
// Marks the set so that later recording refuses it. The Vulkan pool itself goes with the last
// reference to the state.
void QuerySet::destroy() const {
    if (state_) state_->destroyed = true;
}

QuerySet Device::create_query_set(const QuerySetDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::QuerySetState>();
    state->device = dev;
    state->label = d.label;
    state->type = d.type;
    state->count = d.count;
    // Reports the reason and returns a set marked invalid, which resolve_query_set and
    // begin_timestamps then reject.
    auto refuse = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_query_set {}: {}", quoted_label(d.label), why));
        return QuerySet(state);
    };
    if (!dev->timestamps) return refuse("the device writes no timestamps");
    if (d.count == 0 || d.count > 4096) return refuse(fmt::format("{} queries (1 to 4096)", d.count));
    VkQueryPoolCreateInfo info{VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO};
    info.queryType = VK_QUERY_TYPE_TIMESTAMP;
    info.queryCount = d.count;
    VkResult result = vkCreateQueryPool(dev->device, &info, nullptr, &state->pool);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, "create_query_set");
        return QuerySet(state);
    }
    // One flag per query, all starting as not written.
    state->written.assign(d.count, false);
    dev->name_object(VK_OBJECT_TYPE_QUERY_POOL, reinterpret_cast<std::uint64_t>(state->pool), d.label);
    return QuerySet(std::move(state));
}

std::optional<TimestampSupport> Device::timestamp_support() const { return owner_->state->timestamps; }

void Device::set_pass_profiler(std::shared_ptr<PassProfiler> profiler) const {
    auto& s = *owner_->state;
    std::scoped_lock lock(s.profiler_mutex);
    // The flag is computed before the move below, which would leave the parameter empty and the
    // flag false.
    s.profiling.store(static_cast<bool>(profiler), std::memory_order_relaxed);
    s.profiler = std::move(profiler);
}

void Device::report_limit(const LimitReport& report) const {
    if (auto profiler = owner_->state->active_profiler()) profiler->limit_reached(report);
}

bool Device::profiling() const { return owner_->state->profiling.load(std::memory_order_relaxed); }

void Device::report_host_work(HostWork work, std::uint64_t nanoseconds) const {
    if (auto profiler = owner_->state->active_profiler()) profiler->host_work_timed(work, nanoseconds);
}

// Checks the arguments in full before recording, and the first failed check fails the encoder.
void CommandEncoder::resolve_query_set(const QuerySet& set, std::uint32_t first, std::uint32_t count,
                                       const Buffer& destination, std::uint64_t offset) {
    auto& e = *state_;
    const char* what = "resolve_query_set";
    if (e.finished) return e.fail(fmt::format("{}: the encoder is finished", what));
    if (e.in_pass) return e.fail(fmt::format("{}: a pass is open", what));
    const auto& q = set.state();
    if (!q || !q->valid || q->destroyed) return e.fail(fmt::format("{}: the query set is invalid", what));
    // Widened to 64 bits before adding, so a huge first index can't wrap around and pass. In a set
    // of 8, first 6 with count 2 fits and count 3 doesn't.
    if (std::uint64_t{first} + count > q->count)
        return e.fail(fmt::format("{}: queries {}..{} outside the {} of {}", what, first, std::uint64_t{first} + count,
                                  q->count, quoted_label(q->label)));
    const auto& b = destination.state();
    if (!b || !b->valid || b->destroyed) return e.fail(fmt::format("{}: the buffer is invalid", what));
    if (!(b->usage & BufferUsage::query_resolve))
        return e.fail(fmt::format("{}: buffer {} lacks the query_resolve usage", what, quoted_label(b->label)));
    if (offset % 256) return e.fail(fmt::format("{}: offset {} is not a multiple of 256", what, offset));
    // The offset is tested first, so the subtraction can't go below zero. Each result takes 8
    // bytes: a 1024-byte buffer at offset 512 holds 64 results, not 65.
    if (offset > b->size || std::uint64_t{count} * 8 > b->size - offset)
        return e.fail(fmt::format("{}: {} queries don't fit buffer {}", what, count, quoted_label(b->label)));
    // Nothing to record, but tested last so that bad arguments fail even with a count of zero.
    if (count == 0) return;
    e.recording->commands.push_back(detail::CmdResolveQuerySet{q, first, count, b, offset});
}

namespace detail {

// The timestamp writes a pass begins with: its own, else the profiler's. Checked here, so a
// pass with bad writes fails its encoder like any other encoding error.
std::optional<CmdWriteTimestamp> begin_timestamps(EncoderState& e, const std::string& label,
                                                  std::optional<PassTimestampWrites> writes,
                                                  std::optional<CmdWriteTimestamp>& end) {
    if (!writes) {
        // The profiler is asked only when the pass brings no writes of its own, and not when it
        // times on the CPU.
        if (auto profiler = e.device->active_profiler(); profiler && !profiler->times_on_cpu())
            writes = profiler->pass_begun(label);
        if (!writes) return std::nullopt;
    }
    const auto& q = writes->query_set.state();
    // The comma runs fail() and then yields nullopt. An empty result therefore doesn't tell
    // failure from a pass without a beginning write; the encoder holds the error.
    if (!e.device->timestamps) return e.fail("timestamp writes: the device writes no timestamps"), std::nullopt;
    if (!q || !q->valid || q->destroyed) return e.fail("timestamp writes: the query set is invalid"), std::nullopt;
    // A missing index counts as inside, since either end may be left out.
    auto inside = [&](std::optional<std::uint32_t> i) { return !i || *i < q->count; };
    if (!inside(writes->beginning_index) || !inside(writes->end_index))
        return e.fail(fmt::format("timestamp writes: an index outside the {} queries of {}", q->count,
                                  quoted_label(q->label))),
               std::nullopt;
    // Tests the beginning for a value first, because two missing indices also compare equal and
    // are allowed.
    if (writes->beginning_index && writes->beginning_index == writes->end_index)
        return e.fail("timestamp writes: the beginning and end indices are the same"), std::nullopt;
    // Set before the return below, so a pass that times just its end still gets that write. It
    // stays untouched when a check above fails.
    if (writes->end_index) end = CmdWriteTimestamp{q, *writes->end_index};
    if (!writes->beginning_index) return std::nullopt;
    return CmdWriteTimestamp{q, *writes->beginning_index};
}

}  // namespace detail

}  // namespace irisel::gpu
