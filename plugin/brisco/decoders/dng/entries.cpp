/*
 * Small helpers that read or copy single directory entries for the DNG decoder.
 */
#include "brisco/decoders/dng/helpers.hpp"

namespace brisco::decoders::dng {

Orientation orientation(const Ifd& ifd) {
    const auto* e = ifd.get_entry(274);
    if (!e) return Orientation::Unknown;
    return orientation_from_exif(e->value.force_u32(0));
}

Ifd copy_entries(const Ifd& source, std::span<const std::uint16_t> tags) {
    Ifd out;
    // The copied entries came from a file of this byte order, so the new directory has to state
    // the same one.
    out.endian = source.endian;
    for (std::uint16_t tag : tags) out.copy_entry(source.entries, tag);
    return out;
}

}  // namespace brisco::decoders::dng
