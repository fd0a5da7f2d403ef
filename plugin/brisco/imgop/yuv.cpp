/*
 * Converts each pixel from its own three samples alone, so ranges of pixels can be worked on
 * independently.
 */
#include "brisco/imgop/yuv.hpp"

#include "brisco/pool.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace brisco {
namespace {

// Towards zero, clamped to 0..65535; NaN gives 0.
std::uint16_t to_u16(float x) {
    if (!(x > 0.f)) return 0;
    // Has to come before the cast, as converting an out-of-range float to an integer is undefined.
    if (x >= 65535.f) return 65535;
    return static_cast<std::uint16_t>(x);
}

}  // namespace

void ycbcr_to_rgb(std::span<std::uint16_t> s) {
    const std::size_t pixels = s.size() / 3;
    for_each_range(s.size(), pixels, 4096, [&](const tbb::blocked_range<std::uint64_t>& r) {
        constexpr float k = 16383.f;
        for (std::size_t i = r.begin(); i < r.end(); ++i) {
            std::uint16_t* p = s.data() + 3 * i;
            // All three inputs are read before the first write, since the results replace them. Cb
            // = Cr = 16383 makes both differences 0, so R, G and B equal Y.
            const float y = p[0], cb = float(p[1]) - k, cr = float(p[2]) - k;
            p[0] = to_u16(y + 1.4f * cr);
            p[1] = to_u16(y - 0.343f * cb - 0.711f * cr);
            p[2] = to_u16(y + 1.765f * cb);
        }
    });
}

}  // namespace brisco
