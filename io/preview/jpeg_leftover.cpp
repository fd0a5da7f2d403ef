#include "io/preview/jpeg_leftover.hpp"

#include <algorithm>
#include <optional>

namespace vantrel_io::preview {
namespace {

// libjpeg's Huffman decoder holds up to 8 bytes read ahead when its scan ends, which it doesn't
// count as left; a scan's own last bytes may be a few of the padding's value too.
constexpr std::size_t read_ahead = 16;

// Where the entropy-coded data of the scan before `at` starts: after the header of the last scan
// before it. Neither a scan's data nor the bytes libjpeg skips hold that marker.
std::optional<std::size_t> scan_data_start(std::span<const std::uint8_t> stream, std::size_t at) {
    for (std::size_t i = std::min(at, stream.size()); i >= 2; --i) {
        if (stream[i - 1] != 0xDA || stream[i - 2] != 0xFF) continue;
        if (i + 2 > stream.size()) return std::nullopt;
        const std::size_t start = i + (std::size_t{stream[i]} << 8 | stream[i + 1]);
        return start <= at ? std::optional(start) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool left_over_is_padding(std::span<const std::uint8_t> stream, std::size_t from, std::size_t to) {
    if (from >= to || to > stream.size()) return false;
    const std::optional<std::size_t> start = scan_data_start(stream, from);
    if (!start) return false;
    const auto left = stream.subspan(from, to - from);
    const std::uint8_t value = left.front();
    if (std::all_of(left.begin(), left.end(), [&](std::uint8_t b) { return b == value; })) {
        std::size_t run = from;
        while (run > *start && stream[run - 1] == value) --run;
        return from - run <= read_ahead;
    }
    return to - from > from - *start;
}

bool left_before_end_is_padding(std::span<const std::uint8_t> stream, std::size_t discarded) {
    for (std::size_t i = stream.size(); i >= 2; --i) {
        if (stream[i - 1] != 0xD9 || stream[i - 2] != 0xFF) continue;
        std::size_t to = i - 2;
        while (to > 0 && stream[to - 1] == 0xFF) --to;
        return discarded <= to && left_over_is_padding(stream, to - discarded, to);
    }
    return false;
}

}  // namespace vantrel_io::preview
