#pragma once
// JPEG XL strips and tiles may yield thousands of samples a byte, so that flat pictures open;
// junk that claims as much would have its whole image allocated before its first slice failed.
// Where the data is far cheaper than a photo's, every slice is decoded once, into nothing,
// before the image is allocated.
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/rawsource.hpp"

#include <cstdint>

namespace brisco::decoders {

// Samples a byte of JPEG XL data up to which slices are decoded straight into the image: an
// eighth of a bit a sample, below what even a nearly flat photo is coded with.
inline constexpr std::uint64_t JPEGXL_PHOTO_YIELD = 64;

// The samples of the slices decoded at once to check them: libjxl holds some 15 bytes for each
// sample of a frame it decodes, so about 250 MiB. A slice of more is refused.
inline constexpr std::uint64_t JPEGXL_PROOF_SAMPLES = std::uint64_t(1) << 24;

// For the directory's JPEG XL strips or tiles (BitsPerSample `bits`) holding more than
// JPEGXL_PHOTO_YIELD samples a byte: the first error of a slice decoded on its own (each
// distinct slice once), with no more than JPEGXL_PROOF_SAMPLES of slices decoded at once.
BriscoResult<void> prove_cheap_jpegxl(const formats::tiff::Ifd& ifd, const RawSource& file,
                                      formats::tiff::DataMode mode, std::uint32_t bits);

}  // namespace brisco::decoders
