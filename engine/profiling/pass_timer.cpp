/*
 * Collects pass times by one of two paths and folds them into running measures. On the timestamp
 * path pass_begun hands out query pairs from an open batch, frame_ended sends that batch to be
 * read, and batch_read books the times when they arrive, frames later perhaps. On the CPU path
 * times come in directly and frame_ended only closes the sum. One mutex guards the records, since
 * passes, callbacks and record() may run on different threads.
 */
#include "engine/profiling/pass_timer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace irisel::profiling {
namespace {

constexpr std::uint32_t kPassesPerBatch = 128;
// Up to this many frames can be awaiting their results at once.
constexpr std::size_t kBatches = 4;

}  // namespace

std::shared_ptr<PassTimer> PassTimer::attach(const gpu::Device& device, TimingPath wanted) {
    auto support = device.timestamp_support();
    // Without timestamp support the wish is overruled, so path_ can differ from what was asked
    // for.
    auto timer = std::make_shared<PassTimer>(support ? wanted : TimingPath::cpu);
    if (timer->path_ == TimingPath::timestamps) {
        timer->support_ = support;
        for (std::size_t i = 0; i < kBatches; ++i) {
            // Two ticks of 8 bytes for each pass: 128 passes need 2048 bytes.
            const std::uint64_t bytes = std::uint64_t{kPassesPerBatch} * 2 * 8;
            timer->batches_.push_back(Batch{
                device.create_query_set({"pass_timer", gpu::QueryType::timestamp, kPassesPerBatch * 2}),
                device.create_buffer({"pass_timer_resolve", bytes, gpu::BufferUsage::query_resolve | gpu::BufferUsage::copy_src}),
                device.create_buffer({"pass_timer_readback", bytes, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst}),
                {},
                false});
        }
    }
    device.set_pass_profiler(timer);
    return timer;
}

void PassTimer::detach(const gpu::Device& device) {
    // Taken off the device first, so no new passes come in while settle waits for the outstanding
    // reads.
    device.set_pass_profiler(nullptr);
    settle(device);
}

std::optional<gpu::PassTimestampWrites> PassTimer::pass_begun(const std::string& label) {
    std::scoped_lock lock(mutex_);
    // A batch is free only when it is neither in flight nor holding passes; batch_read restores
    // both.
    if (!open_batch_) {
        for (std::size_t i = 0; i < batches_.size(); ++i)
            if (!batches_[i].in_flight && batches_[i].passes.empty()) open_batch_ = i;
        if (!open_batch_) return std::nullopt;  // every batch is still being read: left untimed
    }
    auto& batch = batches_[*open_batch_];
    // Passes beyond the 128th in a batch go untimed.
    if (batch.passes.size() >= kPassesPerBatch) return std::nullopt;
    const auto i = static_cast<std::uint32_t>(batch.passes.size());
    // The position fixes the queries: pass 3 writes 6 and 7. The frame is stored because frame_
    // will have moved on when the result arrives.
    batch.passes.push_back({label, frame_});
    return gpu::PassTimestampWrites{batch.queries, 2 * i, 2 * i + 1};
}

void PassTimer::pass_timed_on_cpu(const std::string& label, std::uint64_t nanoseconds) {
    std::scoped_lock lock(mutex_);
    const double ms = static_cast<double>(nanoseconds) / 1e6;
    add_pass_time(label, ms, frame_);
    frame_gpu_ms_ += ms;
}

void PassTimer::limit_reached(const gpu::LimitReport& report) {
    add_limit({"limit", fmt::format("{} shrunk", report.what),
               {{"limit", report.limit},
                {"asked", fmt::format("{}", report.requested)},
                {"allowed", fmt::format("{}", report.allowed)}}});
}

void PassTimer::host_work_timed(gpu::HostWork work, std::uint64_t nanoseconds) {
    add_span(work == gpu::HostWork::upload ? Span::upload : Span::readback, static_cast<double>(nanoseconds) / 1e6);
}

// Expects mutex_ to be held by the caller. passes_ and pass_measures_ grow together and share
// their indexes, so neither may be reordered alone; record() sorts a copy.
void PassTimer::add_pass_time(const std::string& label, double ms, std::uint64_t frame) {
    auto it = std::ranges::find(passes_, label, &PassRecord::label);
    if (it == passes_.end()) {
        passes_.push_back({label, group_of(label), {}, passes_.size(), frame});
        pass_measures_.emplace_back();
        it = passes_.end() - 1;
    }
    auto& measure = pass_measures_[static_cast<std::size_t>(it - passes_.begin())];
    measure.add(ms);
    it->time = measure.measure();
    // Results can arrive late, so an older frame must not move this back.
    it->last_frame = std::max(it->last_frame, frame);
    ++changes_;
}

void PassTimer::close_frame_locked(double gpu_ms) {
    gpu_.add(gpu_ms);
    ++changes_;
}

void PassTimer::frame_ended(const gpu::Device& device) {
    std::optional<std::size_t> to_read;
    {
        std::scoped_lock lock(mutex_);
        ++frame_;
        if (path_ == TimingPath::cpu) {
            // A frame without timed passes adds no zero to the average, though it still counts in
            // frame_.
            if (frame_gpu_ms_ > 0) close_frame_locked(frame_gpu_ms_);
            frame_gpu_ms_ = 0;
        } else if (open_batch_) {
            batches_[*open_batch_].in_flight = true;
            to_read = open_batch_;
            open_batch_.reset();
        }
    }
    // Done after the lock is released: polling can run batch_read on this thread, and that takes
    // the same mutex.
    if (to_read) read_batch(device, *to_read);
    device.poll(false);
}

void PassTimer::read_batch(const gpu::Device& device, std::size_t index) {
    auto& batch = batches_[index];  // in flight: no pass takes its queries meanwhile
    const auto count = static_cast<std::uint32_t>(batch.passes.size() * 2);
    auto encoder = device.create_command_encoder("pass_timer");
    encoder.resolve_query_set(batch.queries, 0, count, batch.resolved, 0);
    // Only the readback buffer can be mapped, so the resolved ticks are copied across. Three
    // passes make 6 queries and 48 bytes.
    encoder.copy_buffer_to_buffer(batch.resolved, 0, batch.readback, 0, count * 8ull);
    device.queue().submit(encoder.finish());
    // The callback holds no ownership, so a pending read does not keep the timer alive; if the
    // timer is gone the result is dropped.
    std::weak_ptr<PassTimer> self = weak_from_this();
    batch.readback.map_async(gpu::MapMode::read, 0, count * 8ull, [self, index, count](gpu::MapStatus status) {
        if (auto timer = self.lock()) timer->batch_read(index, count, status);
    });
}

void PassTimer::batch_read(std::size_t index, std::uint32_t count, gpu::MapStatus status) {
    auto& batch = batches_[index];
    // Zeros stand for no result. If mapping fails, each pass is skipped below, yet the batch is
    // still released.
    std::vector<std::uint64_t> ticks(count, 0);
    if (status == gpu::MapStatus::success) {
        auto bytes = batch.readback.mapped_range(0, count * 8ull);
        if (bytes.size() == ticks.size() * 8) std::memcpy(ticks.data(), bytes.data(), bytes.size());
        batch.readback.unmap();
    }
    std::scoped_lock lock(mutex_);
    // The frame's figure is the sum of its pass times, without the gaps between them.
    double sum = 0;
    bool any = false;
    for (std::size_t i = 0; i < batch.passes.size(); ++i) {
        const std::uint64_t begin = ticks[2 * i], end = ticks[2 * i + 1];
        // A pass still being encoded when its frame closed wrote nothing in time: not a figure.
        if (begin == 0 || end == 0) continue;
        const double ms = static_cast<double>(gpu::timestamp_nanoseconds(begin, end, *support_)) / 1e6;
        add_pass_time(batch.passes[i].label, ms, batch.passes[i].frame);
        sum += ms;
        any = true;
    }
    if (any) close_frame_locked(sum);
    // Gives the batch back to pass_begun. This must happen on failure too, or the batch would stay
    // out of use.
    batch.passes.clear();
    batch.in_flight = false;
}

void PassTimer::settle(const gpu::Device& device) { device.poll(true); }

void PassTimer::add_span(Span span, double ms) {
    std::scoped_lock lock(mutex_);
    (span == Span::cpu ? cpu_ : span == Span::upload ? upload_ : readback_).add(ms);
    ++changes_;
}

void PassTimer::add_limit(LimitEvent event) {
    std::scoped_lock lock(mutex_);
    limits_.push_back(std::move(event));
    // The oldest event makes room for the newest, while limits_added_ goes on counting the dropped
    // ones.
    if (limits_.size() > kLimitsKept) limits_.pop_front();
    ++limits_added_;
    ++changes_;
}

// Empties the list but leaves limits_added_ as it is, so that count never goes back.
void PassTimer::clear_limits() {
    std::scoped_lock lock(mutex_);
    limits_.clear();
    ++changes_;
}

TimingRecord PassTimer::record() const {
    std::scoped_lock lock(mutex_);
    TimingRecord r;
    r.passes = passes_;
    // Ordered by group, then by first appearance, so rows keep their order as times change.
    std::ranges::stable_sort(r.passes, [](const PassRecord& a, const PassRecord& b) {
        return std::pair(a.group, a.first_seen) < std::pair(b.group, b.first_seen);
    });
    r.frame = {gpu_.measure(), cpu_.measure(), upload_.measure(), readback_.measure(), frame_};
    r.limits.assign(limits_.begin(), limits_.end());
    r.limits_added = limits_added_;
    r.gpu_timestamps = path_ == TimingPath::timestamps;
    r.changes = changes_;
    return r;
}

}  // namespace irisel::profiling
