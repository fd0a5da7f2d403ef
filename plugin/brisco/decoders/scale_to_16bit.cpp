#include "brisco/decoders/scale_to_16bit.hpp"

#include "brisco/pool.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace brisco::decoders {

std::vector<std::uint16_t> scale_to_16bit(std::span<const std::uint16_t> in, std::uint32_t bits) {
    std::vector<std::uint16_t> out(in.size());
    const std::uint16_t m = static_cast<std::uint16_t>(bits >= 16 ? 0xFFFF : (1u << bits) - 1);
    const float mf = m;
    for_each_range(in.size(), in.size(), 8192, [&](const tbb::blocked_range<std::uint64_t>& r) {
        for (std::size_t i = r.begin(); i < r.end(); ++i) {
            const float q = float(in[i]) / mf;
            const float x = q * 65535.f;
            out[i] = !(x > 0.f) ? 0 : x >= 65535.f ? 65535 : static_cast<std::uint16_t>(x);
        }
    });
    return out;
}

}  // namespace brisco::decoders
