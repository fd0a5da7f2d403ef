/*
 * Walks the directory tree depth first and returns the first directory that is_raw accepts, as a
 * pointer into the caller's own directories, which must therefore outlive the result.
 */
#include "brisco/decoders/dng/helpers.hpp"
#include "brisco/decoders/tag_numbers.hpp"

namespace brisco::decoders::dng {
namespace {


bool is_raw(const Ifd& ifd) {
    const auto* c = ifd.get_entry(COMPRESSION);
    if (!c) return false;
    switch (c->value.force_u32(0)) {
    case 1:
    case 7:
    case 8:
    case 34892:
    case 52546: break;
    default: return false;
    }
    // Bit 0 marks a reduced-resolution image (a preview or thumbnail).
    const auto* t = ifd.get_entry(NEW_SUBFILE_TYPE);
    // Without the tag the image counts as full resolution.
    return !t || (t->value.force_u32(0) & 1) == 0;
}

const Ifd* depth_first(const Ifd& ifd) {
    if (is_raw(ifd)) return &ifd;
    // The parent was tested first; the first hit among the children ends the search.
    for (const auto& [tag, list] : ifd.sub)
        for (const Ifd& sub : list)
            if (const Ifd* found = depth_first(sub)) return found;
    return nullptr;
}

}  // namespace

BriscoResult<const Ifd*> raw_ifd(std::span<const Ifd> ifds) {
    for (const Ifd& ifd : ifds)
        if (const Ifd* found = depth_first(ifd)) return found;
    return std::unexpected(BriscoError::decoder_failed("TODO: Unsupported DNG compression"));
}

}  // namespace brisco::decoders::dng
