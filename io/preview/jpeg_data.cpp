#include "io/preview/jpeg_data.hpp"

#include <cstdint>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace vantrel_io::preview {

bool data_covers_frame(const jpeg_decompress_struct& info) {
    if (!info.src) return false;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    const std::uint64_t bits = std::uint64_t{info.src->bytes_in_buffer} * 8;
    // Adaptive arithmetic coding can code a block in a small fraction of a bit; 1/64 of a bit is
    // already far below any real photo's.
    if (info.arith_code) return blocks <= bits * 64;
    return blocks * (info.progressive_mode ? 1 : 2) <= bits;
}

}  // namespace vantrel_io::preview
