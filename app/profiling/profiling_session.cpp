/*
 * Gathers what each frame and each loaded photo reports, and shows it on a slower beat. frame_done
 * feeds the pass timer, while chain_seen and photo_loaded store facts and flag a change; push, run
 * by the producer's timer, turns all of it into models and touches the interface only where
 * something differs. The timer attached to the device and the callback installed in the state are
 * both undone by the destructor.
 */
#include "app/profiling/profiling_session.hpp"

#include "app/profiling/models_into_ui.hpp"
#include "app/ui/globals/benchmark_state.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "base/log.hpp"

namespace vantrel::profiling {

Session::Session(ProfilingMode mode, const irisel::GpuContext& gpu, ui::globals::ProfilingState& state,
                 ui::globals::BenchmarkState& benchmark)
    : mode_(mode), gpu_(gpu), state_(&state), benchmark_(&benchmark) {
    timer_ = irisel::profiling::PassTimer::attach(gpu_.device);
    base::log::info("vantrel::profiling", "Profiling on: passes timed {}",
                    timer_->path() == irisel::profiling::TimingPath::timestamps ? "with GPU timestamps" : "on the CPU");
    state.set_overlay_visible(true);
    // The callback holds this session's address, so the destructor must take it out again.
    state.clear_limit_violations_callback.install([this] { clear_violations(); });
    producer_.setInterval(kProducerIntervalMs);
    QObject::connect(&producer_, &QTimer::timeout, [this] { push(); });
    producer_.start();
}

Session::~Session() {
    producer_.stop();
    // The state is held weakly and may already be gone when the session ends.
    if (state_) state_->clear_limit_violations_callback.install(nullptr);
    timer_->detach(gpu_.device);
}

ui::globals::BenchmarkState* Session::benchmark_state() { return benchmark_.data(); }

void Session::frame_done(double cpu_ms, double budget_ms) {
    // A frame without a known budget keeps the last one; until one arrives it is 1000 / 60, about
    // 16.7 ms.
    if (budget_ms > 0) budget_ms_ = budget_ms;
    timer_->add_span(irisel::profiling::Span::cpu, cpu_ms);
    timer_->frame_ended(gpu_.device);
}

void Session::chain_seen(ChainFacts chain) {
    if (chain.stages.size() != chain_.stages.size() || chain.histogram != chain_.histogram ||
        chain.display != chain_.display || chain.width != chain_.width || chain.height != chain_.height)
        facts_changed_ = true;
    // Runs only when the checks above found no change, which also means both lists have the same
    // length and the index fits both.
    for (std::size_t i = 0; !facts_changed_ && i < chain.stages.size(); ++i) {
        const auto &a = chain.stages[i], &b = chain_.stages[i];
        facts_changed_ = a.name != b.name || a.built != b.built || a.identity != b.identity || a.tiles != b.tiles ||
                         a.width != b.width || a.height != b.height;
    }
    chain_ = std::move(chain);
}

void Session::photo_loaded(SourceFacts source) {
    source_ = std::move(source);
    facts_changed_ = true;
}

void Session::push() {
    if (!state_) return;
    const auto record = timer_->record();
    if (record.changes == shown_changes_ && !facts_changed_) return;
    // Changed facts alone do not bring the log here, so it does not observe an unchanged record a
    // second time.
    if (record.changes != shown_changes_) {
        log_.observe(record, budget_ms_);
        show_models(*state_, timing_models(record, budget_ms_));
        show_violations(*state_, log_);
    }
    shown_changes_ = record.changes;
    facts_changed_ = false;
    auto pipeline = pipeline_models(chain_, source_, record, budget_ms_);
    // Before the first show the optional is empty and differs from any model, so the first
    // pipeline is always shown.
    if (shown_pipeline_ != pipeline) show_pipeline(*state_, pipeline);
    shown_pipeline_ = std::move(pipeline);
}

void Session::clear_violations() {
    log_.clear();
    if (state_) show_violations(*state_, log_);
}

}  // namespace vantrel::profiling
