#pragma once
// Fills a pixel array by running a decoding body once per row (or per strip of rows) on the
// plug-in's pool (a small image on the calling thread). Bodies read only state fixed before the
// call and write only their own chunk; the first error stops chunks that have not started and
// becomes the result.
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/pool.hpp"

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <atomic>
#include <cstdint>
#include <expected>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace brisco {

namespace parallel_detail {

// More samples than any sensor has (about 2 G); a damaged file asking for more is refused
// before anything is allocated.
inline constexpr std::uint64_t MAX_SAMPLES = std::uint64_t(1) << 31;

inline bool too_large(std::uint64_t width, std::uint64_t height) {
    std::uint64_t n = 0;
    return __builtin_mul_overflow(width, height, &n) || n > MAX_SAMPLES;
}

// A zero-filled width x height array, or an error for sizes a damaged file can ask for but no
// machine can hold.
template <class T>
BriscoResult<Pix<T>> zeroed(std::uint64_t width, std::uint64_t height) {
    if (too_large(width, height))
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("image of {} x {} samples is too large", width, height)));
    try {
        return Pix<T>::create(width, height);
    } catch (const std::bad_alloc&) {
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("out of memory for an image of {} x {} samples", width, height)));
    }
}

template <class T>
BriscoResult<Pix<T>> reserved(std::uint64_t width, std::uint64_t height) {
    if (too_large(width, height))
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("image of {} x {} samples is too large", width, height)));
    try {
        return Pix<T>::with_capacity(width, height);
    } catch (const std::bad_alloc&) {
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("out of memory for an image of {} x {} samples", width, height)));
    }
}

// Bodies may return nothing (they cannot fail), a BriscoResult<void>, or an error text.
template <class R>
std::optional<BriscoError> failure_of(R&& r) {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<V, BriscoResult<void>>) {
        if (!r) return std::move(r).error();
        return std::nullopt;
    } else {
        static_assert(std::is_same_v<V, std::expected<void, std::string>>, "unsupported body result");
        if (!r) return BriscoError::decoder_failed(std::move(r).error());
        return std::nullopt;
    }
}

struct Failure {
    std::uint64_t chunk = 0;
    std::optional<BriscoError> error;
};

// Runs body(k, chunk k) for every chunk of `out` (chunk_len samples each, the last possibly
// shorter) on the pool; returns the error of the lowest-numbered failing chunk that ran.
template <class T, class Body>
std::optional<BriscoError> run_chunks(Pix<T>& out, std::uint64_t chunk_len, std::uint64_t chunks, Body& body) {
    using Result = std::invoke_result_t<Body&, std::uint64_t, std::span<T>>;
    std::atomic<bool> stop{false};
    T* base = out.data.data();
    const std::uint64_t total = out.data.size();
    Failure none;
    Failure result;
    const auto run = [&](const tbb::blocked_range<std::uint64_t>& r, Failure acc) -> Failure {
        if (acc.error || stop.load(std::memory_order_relaxed)) return acc;
        for (std::uint64_t k = r.begin(); k < r.end(); ++k) {
            const std::uint64_t start = k * chunk_len;
            const std::uint64_t len = std::min(chunk_len, total - start);
            std::span<T> chunk(base + start, len);
            if constexpr (std::is_void_v<Result>) {
                body(k, chunk);
            } else if (auto e = failure_of(body(k, chunk))) {
                stop.store(true, std::memory_order_relaxed);
                return Failure{k, std::move(e)};
            }
            if (stop.load(std::memory_order_relaxed)) break;
        }
        return acc;
    };
    if (runs_alone(total)) {
        if (chunks) result = run(tbb::blocked_range<std::uint64_t>(0, chunks, 1), none);
        return std::move(result.error);
    }
    pool().execute([&] {
        result = tbb::parallel_reduce(tbb::blocked_range<std::uint64_t>(0, chunks, 1), none, run,
                                      [](Failure a, Failure b) -> Failure {
                                          if (!a.error) return b;
                                          if (!b.error) return a;
                                          return a.chunk <= b.chunk ? std::move(a) : std::move(b);
                                      });
    });
    return std::move(result.error);
}

template <class T, class Body>
BriscoResult<Pix<T>> rows(const char* name, std::uint64_t width, std::uint64_t height, bool dummy, Body&& body) {
    if (dummy) return reserved<T>(width, height);
    if (width == 0)
        return std::unexpected(BriscoError::decoder_failed(fmt::format("{}: image width is zero", name)));
    auto out = zeroed<T>(width, height);
    if (!out) return out;
    if (auto e = run_chunks(*out, width, height, body)) return std::unexpected(std::move(*e));
    out->initialized = true;
    return out;
}

}  // namespace parallel_detail

// Row k of width samples is chunk k. With `dummy` nothing is decoded: the array has room for
// width x height samples, holds none and is not initialised.
template <class T, class Body>
BriscoResult<Pix<T>> decode_rows_parallel(std::uint64_t width, std::uint64_t height, bool dummy, Body&& body) {
    return parallel_detail::rows<T>("decode_rows_parallel()", width, height, dummy, body);
}

// The same contract; rows are always exactly `width` samples.
template <class T, class Body>
BriscoResult<Pix<T>> decode_exact_rows_parallel(std::uint64_t width, std::uint64_t height, bool dummy,
                                                Body&& body) {
    return parallel_detail::rows<T>("decode_exact_rows_parallel()", width, height, dummy, body);
}

// Strip k holds rows k x rows_per_strip onwards; the last strip may hold fewer rows.
template <class T, class Body>
BriscoResult<Pix<T>> decode_strips_parallel(std::uint64_t width, std::uint64_t height, std::uint64_t rows_per_strip,
                                            Body&& body) {
    std::uint64_t chunk_len = 0;
    if (width == 0 || rows_per_strip == 0 || __builtin_mul_overflow(width, rows_per_strip, &chunk_len))
        return std::unexpected(BriscoError::decoder_failed(fmt::format(
            "decode_strips_parallel(): no strip of {} rows of {} samples can be decoded", rows_per_strip, width)));
    auto out = parallel_detail::zeroed<T>(width, height);
    if (!out) return out;
    const std::uint64_t total = out->data.size();
    const std::uint64_t chunks = total / chunk_len + (total % chunk_len != 0);
    if (auto e = parallel_detail::run_chunks(*out, chunk_len, chunks, body)) return std::unexpected(std::move(*e));
    out->initialized = true;
    return out;
}

}  // namespace brisco
