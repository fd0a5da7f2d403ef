#pragma once
// The GPU timing card's rows made from a timing record: plain values, formatted for display.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/profiling/timing_record.hpp"

namespace vantrel::profiling {

struct ProfilingRow {
    std::string label;
    std::string value;
    double fraction = 0;
    bool highlighted = false;
    friend bool operator==(const ProfilingRow&, const ProfilingRow&) = default;
};

struct GpuPassTiming {
    std::string avg_ms;
    std::string last_ms;
    std::string name;
    std::string group_heading;
    std::string detail;
    double bar_fraction = 0;
    bool is_active = false;
    friend bool operator==(const GpuPassTiming&, const GpuPassTiming&) = default;
};

struct LimitViolation {
    std::string key;
    std::string label;
    std::string title;
    std::vector<ProfilingRow> details;
    friend bool operator==(const LimitViolation&, const LimitViolation&) = default;
};

struct TimingModels {
    std::vector<ProfilingRow> timing_rows;
    std::vector<GpuPassTiming> slowest_passes;
    std::vector<GpuPassTiming> passes;
};

inline constexpr std::size_t kSlowestShown = 5;

// Bars are shares of the frame budget (the monitor's refresh interval), within 0..1.
TimingModels timing_models(const irisel::profiling::TimingRecord& record, double budget_ms);

// Milliseconds as the card's columns print them.
std::string milliseconds(double ms);

// The limit violations seen so far: the engine's shrunk requests and frames over budget.
class ViolationLog {
public:
    // Takes in what is new in the record since the last look.
    void observe(const irisel::profiling::TimingRecord& record, double budget_ms);
    void clear();
    const std::vector<LimitViolation>& entries() const { return entries_; }
    int count() const { return count_; }

private:
    void add(LimitViolation violation);

    std::vector<LimitViolation> entries_;  // newest last, at most kKept
    int count_ = 0;
    std::uint64_t limits_seen_ = 0;
    std::uint64_t gpu_runs_seen_ = 0;
    std::uint64_t cpu_runs_seen_ = 0;
};

}  // namespace vantrel::profiling
