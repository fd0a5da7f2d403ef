/*
 * Formats a timing record for display and keeps a log of limits and frames over budget.
 * `timing_models` builds its rows afresh on every call and holds no state. `ViolationLog`
 * remembers the counters it last saw, so `observe` can be given the same record again and adds
 * only what is new. Both measure times against the frame budget the caller passes in.
 */
#include "app/profiling/timing_models.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrel::profiling {
namespace {

using irisel::profiling::Measure;
using irisel::profiling::PassRecord;
using irisel::profiling::TimingRecord;

constexpr std::size_t kKept = 100;

// The negated comparison also catches a NaN budget. With a budget of 16 ms, 4 ms gives 0.25 and 20
// ms is held at 1.
double share(double ms, double budget_ms) {
    if (!(budget_ms > 0) || !std::isfinite(ms)) return 0;
    return std::clamp(ms / budget_ms, 0.0, 1.0);
}

// Bar and highlight go by the last run, not the average. A measure that never ran shows a dash, so
// it can't be taken for 0.00 ms.
ProfilingRow measure_row(std::string label, const Measure& m, double budget_ms, bool over_budget_marks) {
    if (m.runs == 0) return {std::move(label), "–", 0, false};
    return {std::move(label), fmt::format("{} ms · avg {}", milliseconds(m.last_ms), milliseconds(m.average_ms)),
            share(m.last_ms, budget_ms), over_budget_marks && m.last_ms > budget_ms};
}

GpuPassTiming pass_row(const PassRecord& p, const TimingRecord& r, double budget_ms) {
    // Bright while the pass ran in the latest frame timed.
    const bool active = p.last_frame + 1 >= r.frame.frames;
    // The empty fourth field is `group_heading`, which `timing_models` fills in for some rows from
    // `detail`. With 10 frames counted, a pass last run in frame 9 is active and one from frame 8
    // is not.
    return {milliseconds(p.time.average_ms), milliseconds(p.time.last_ms), p.label, {},
            std::string(irisel::profiling::group_heading(p.group)), share(p.time.last_ms, budget_ms), active};
}

}  // namespace

std::string milliseconds(double ms) { return fmt::format("{:.2f}", ms); }

TimingModels timing_models(const TimingRecord& r, double budget_ms) {
    TimingModels m;
    m.timing_rows = {measure_row("GPU", r.frame.gpu, budget_ms, true), measure_row("CPU", r.frame.cpu, budget_ms, true),
                     measure_row("Upload", r.frame.upload, budget_ms, false),
                     measure_row("Readback", r.frame.readback, budget_ms, false)};
    std::optional<irisel::profiling::PassGroup> group;
    for (const auto& p : r.passes) {
        auto row = pass_row(p, r, budget_ms);
        // Only the first pass of a run of equal groups carries the heading. The empty optional
        // differs from every group, so the first row gets one too.
        if (p.group != group) row.group_heading = row.detail;
        group = p.group;
        m.passes.push_back(std::move(row));
    }
    std::vector<const PassRecord*> slowest;
    for (const auto& p : r.passes) slowest.push_back(&p);
    std::ranges::stable_sort(slowest, [](const PassRecord* a, const PassRecord* b) {
        return a->time.average_ms > b->time.average_ms;
    });
    // The minimum keeps `resize` from growing the list with null pointers when there are fewer
    // passes than places.
    slowest.resize(std::min(slowest.size(), kSlowestShown));
    for (const auto* p : slowest) m.slowest_passes.push_back(pass_row(*p, r, budget_ms));
    return m;
}

void ViolationLog::observe(const TimingRecord& r, double budget_ms) {
    // The record keeps only the newest limits: of those added since the last look, the ones
    // still in it.
    const std::uint64_t fresh = r.limits_added > limits_seen_ ? r.limits_added - limits_seen_ : 0;
    limits_seen_ = r.limits_added;
    // With 10 limits seen, 15 added and 3 still in the record, 5 are fresh but only those 3 can be
    // logged.
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(fresh, r.limits.size()));
    for (std::size_t i = r.limits.size() - kept; i < r.limits.size(); ++i) {
        const auto& e = r.limits[i];
        LimitViolation v{"limit", e.label, e.title, {}};
        for (const auto& [key, value] : e.details) v.details.push_back({key, value, 0, false});
        add(std::move(v));
    }
    // The newest frame since the last look; frames in between are not seen one by one.
    const bool new_gpu = r.frame.gpu.runs > gpu_runs_seen_, new_cpu = r.frame.cpu.runs > cpu_runs_seen_;
    // Stored before the budget is checked, so a frame that came without a budget is not reported
    // later.
    gpu_runs_seen_ = r.frame.gpu.runs;
    cpu_runs_seen_ = r.frame.cpu.runs;
    if (!(budget_ms > 0) || (!new_gpu && !new_cpu)) return;
    // A side without a new run counts as 0, so its old time can't trigger a second report.
    const double gpu = new_gpu ? r.frame.gpu.last_ms : 0, cpu = new_cpu ? r.frame.cpu.last_ms : 0;
    if (gpu <= budget_ms && cpu <= budget_ms) return;
    add({"frame", "frame", "Frame over budget",
         {{"GPU", fmt::format("{} ms", milliseconds(r.frame.gpu.last_ms)), 0, false},
          {"CPU", fmt::format("{} ms", milliseconds(r.frame.cpu.last_ms)), 0, false},
          {"Budget", fmt::format("{} ms", milliseconds(budget_ms)), 0, false}}});
}

void ViolationLog::add(LimitViolation violation) {
    // Counts dropped entries too: after 101 additions the count is 101 and 100 entries remain.
    ++count_;
    entries_.push_back(std::move(violation));
    if (entries_.size() > kKept) entries_.erase(entries_.begin());
}

// The seen counters stay, so the next `observe` doesn't bring back what was cleared.
void ViolationLog::clear() {
    entries_.clear();
    count_ = 0;
}

}  // namespace vantrel::profiling
