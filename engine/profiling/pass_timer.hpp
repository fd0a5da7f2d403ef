#pragma once
// Times every labelled pass of one device while it is attached: with the device's timestamps
// where it writes them, else on the CPU (each pass submitted alone and waited for, so only
// while profiling). Detached, the device pays one relaxed load a pass and nothing else.
//
// Passes are timed on whatever thread encodes them; record() may be read from any thread.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/gpu/gpu.hpp"
#include "engine/profiling/running_measure.hpp"
#include "engine/profiling/timing_record.hpp"

namespace irisel::profiling {

enum class TimingPath { timestamps, cpu };
enum class Span { cpu, upload, readback };

class PassTimer final : public gpu::PassProfiler, public std::enable_shared_from_this<PassTimer> {
public:
    // Attaches a timer to the device; the CPU path when asked or when the device has no
    // timestamps.
    static std::shared_ptr<PassTimer> attach(const gpu::Device& device, TimingPath wanted = TimingPath::timestamps);
    // Detaches the timer from the device; its record stays readable.
    void detach(const gpu::Device& device);

    TimingPath path() const { return path_; }

    // A frame's work is done: its timestamps are resolved and read back (their results arrive
    // through the device's poll, which this also runs without waiting).
    void frame_ended(const gpu::Device& device);
    // Waits for every timestamp asked for so far to arrive.
    void settle(const gpu::Device& device);
    void add_span(Span span, double ms);
    void add_limit(LimitEvent event);
    void clear_limits();
    TimingRecord record() const;

    // gpu::PassProfiler.
    bool times_on_cpu() const override { return path_ == TimingPath::cpu; }
    std::optional<gpu::PassTimestampWrites> pass_begun(const std::string& label) override;
    void pass_timed_on_cpu(const std::string& label, std::uint64_t nanoseconds) override;
    void limit_reached(const gpu::LimitReport& report) override;
    void host_work_timed(gpu::HostWork work, std::uint64_t nanoseconds) override;

    explicit PassTimer(TimingPath path) : path_(path) {}

private:
    // One frame's queries: written by passes, then resolved and read back as a whole.
    struct Batch {
        gpu::QuerySet queries;
        gpu::Buffer resolved;
        gpu::Buffer readback;
        struct Pass {
            std::string label;
            std::uint64_t frame = 0;
        };
        std::vector<Pass> passes;  // pass i wrote queries 2i and 2i+1
        bool in_flight = false;
    };

    void add_pass_time(const std::string& label, double ms, std::uint64_t frame);
    void close_frame_locked(double gpu_ms);
    void read_batch(const gpu::Device& device, std::size_t index);
    void batch_read(std::size_t index, std::uint32_t count, gpu::MapStatus status);

    const TimingPath path_;
    std::optional<gpu::TimestampSupport> support_;
    mutable std::mutex mutex_;
    std::vector<Batch> batches_;
    std::optional<std::size_t> open_batch_;
    std::uint64_t frame_ = 0;
    double frame_gpu_ms_ = 0;  // the CPU path's sum for the open frame
    std::vector<PassRecord> passes_;
    std::vector<RunningMeasure> pass_measures_;
    RunningMeasure gpu_, cpu_, upload_, readback_;
    std::deque<LimitEvent> limits_;  // at most kLimitsKept
    std::uint64_t limits_added_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace irisel::profiling
