#pragma once
// The plug-in's own data-parallel pool, apart from the host programs' pools; created on first
// use with the default number of workers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <cstdint>

namespace brisco {

tbb::task_arena& pool();

// Below this many samples a pass runs in order on the calling thread and the pool is left
// alone: starting its workers (in a fresh process) and waiting for the last of them on a busy
// machine costs more than they save. A 2 MP file decodes in well under half the time this way on
// a loaded machine.
inline constexpr std::uint64_t PARALLEL_SAMPLES = std::uint64_t(6) << 20;

inline bool runs_alone(std::uint64_t samples) { return samples < PARALLEL_SAMPLES; }

// body(i) for every i in [0, n), in a pass over `samples` samples.
template <class F>
void for_each_index(std::uint64_t samples, std::uint64_t n, const F& body) {
    if (runs_alone(samples)) {
        for (std::uint64_t i = 0; i < n; ++i) body(i);
        return;
    }
    pool().execute([&] { tbb::parallel_for(std::uint64_t(0), n, body); });
}

// body(range) over [0, n) in ranges of about `grain`, in a pass over `samples` samples; on the
// calling thread the whole of [0, n) is one range.
template <class F>
void for_each_range(std::uint64_t samples, std::uint64_t n, std::uint64_t grain, const F& body) {
    if (n == 0) return;
    if (runs_alone(samples)) {
        body(tbb::blocked_range<std::uint64_t>(0, n, grain));
        return;
    }
    pool().execute([&] { tbb::parallel_for(tbb::blocked_range<std::uint64_t>(0, n, grain), body); });
}

}  // namespace brisco
