/*
 * Counts the bytes covered by at least one span, sweeping the spans in order of their start.
 */
#include "records/image/data_bounds.hpp"

#include <algorithm>

namespace vantrel_core::image::data_bounds {

std::uint64_t distinct_bytes(std::vector<std::pair<std::uint64_t, std::uint64_t>> spans) {
    std::sort(spans.begin(), spans.end());
    std::uint64_t total = 0, covered_to = 0;
    for (const auto& [begin, end] : spans) {
        // Skips what earlier spans covered: [0, 10) and [5, 15) give 10 + 5.
        const std::uint64_t from = std::max(begin, covered_to);
        if (end > from) total += end - from;
        covered_to = std::max(covered_to, end);
    }
    return total;
}

}  // namespace vantrel_core::image::data_bounds
