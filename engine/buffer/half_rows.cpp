/*
 * Converts a run of floats to half floats, eight at a time with F16C instructions where the
 * processor has them, and one by one with base::float_to_half otherwise.
 */
#include "engine/buffer/half_rows.hpp"

#include <immintrin.h>

#include "base/half.hpp"

namespace irisel::buffer {
namespace {

__attribute__((target("avx,f16c"))) void convert_f16c(const float* in, std::uint16_t* out, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256 v = _mm256_loadu_ps(in + i);
        __m128i h = _mm256_cvtps_ph(v, _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), h);
    }
    // The last count % 8 values: of 20, the loop above converts 16 and this one 4.
    for (; i < count; ++i) out[i] = base::float_to_half(in[i]);
}

bool has_f16c() {
    static const bool supported = __builtin_cpu_supports("f16c") && __builtin_cpu_supports("avx");
    return supported;
}

}  // namespace

void floats_to_halves(const float* in, std::uint16_t* out, std::size_t count) {
    if (has_f16c()) return convert_f16c(in, out, count);
    for (std::size_t i = 0; i < count; ++i) out[i] = base::float_to_half(in[i]);
}

}  // namespace irisel::buffer
