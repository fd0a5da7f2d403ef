#pragma once
// A developer's profiling run of the desktop program: the pass timer on the editor's device and
// the producer that shows its record on the GPU timing card, at most every 250 ms. Exists only
// when VANTREL_PROFILING asks for it; without it nothing is timed and the card never shows.
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/profiling/pipeline_models.hpp"
#include "app/profiling/profiling_switch.hpp"
#include "app/profiling/timing_models.hpp"
#include "engine/context.hpp"
#include "engine/profiling/pass_timer.hpp"

namespace vantrel::ui::globals {
class ProfilingState;
class BenchmarkState;
}  // namespace vantrel::ui::globals

namespace vantrel::profiling {

inline constexpr int kProducerIntervalMs = 250;

class Session {
public:
    // Attaches the timer and switches the card on; the Clear button empties the violations.
    Session(ProfilingMode mode, const irisel::GpuContext& gpu, ui::globals::ProfilingState& state,
            ui::globals::BenchmarkState& benchmark);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ProfilingMode mode() const { return mode_; }
    irisel::profiling::PassTimer& timer() { return *timer_; }
    ui::globals::BenchmarkState* benchmark_state();

    // A frame was drawn: its CPU time, the frame budget, and its passes to be read.
    void frame_done(double cpu_ms, double budget_ms);
    // What the open photo's chain is at the latest frame, and what loading it did.
    void chain_seen(ChainFacts chain);
    void photo_loaded(SourceFacts source);
    // The producer's tick: the models from the newest record, only when it changed.
    void push();
    void clear_violations();
    bool benchmark_started() const { return benchmark_started_; }
    void mark_benchmark_started() { benchmark_started_ = true; }

private:
    ProfilingMode mode_;
    irisel::GpuContext gpu_;
    std::shared_ptr<irisel::profiling::PassTimer> timer_;
    QPointer<ui::globals::ProfilingState> state_;
    QPointer<ui::globals::BenchmarkState> benchmark_;
    ViolationLog log_;
    double budget_ms_ = 1000.0 / 60.0;
    bool benchmark_started_ = false;
    std::uint64_t shown_changes_ = ~std::uint64_t{0};
    ChainFacts chain_;
    SourceFacts source_;
    bool facts_changed_ = false;
    std::optional<PipelineModels> shown_pipeline_;
    QTimer producer_;
};

}  // namespace vantrel::profiling
