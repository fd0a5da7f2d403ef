#pragma once
// Byte ranges of a file believed to hold a JPEG preview, gathered per container kind.
#include "io/preview/ifd.hpp"

#include <cstdint>
#include <vector>

namespace vantrel_io::preview {

struct Candidate {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct Found {
    std::vector<Candidate> candidates;
    std::uint16_t orientation = 1;
};

inline constexpr std::size_t max_ifds = 32;
inline constexpr std::uint32_t max_sub_ifds = 16;
inline constexpr std::uint64_t preview_box_search = 1024;
inline constexpr std::size_t max_boxes = 256;

// The TIFF structure at the start of the file; none when its header isn't one.
std::optional<Found> tiff_candidates(const PreviewFile& file);
// The CR3 layout: orientation from the CMT1 boxes, the preview from the PRVW box.
Found bmff_candidates(const PreviewFile& file);

}  // namespace vantrel_io::preview
