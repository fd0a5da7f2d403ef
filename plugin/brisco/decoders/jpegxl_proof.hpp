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

// For the directory's JPEG XL strips or tiles (BitsPerSample `bits`) holding more than
// JPEGXL_PHOTO_YIELD samples a byte: the first error of a slice decoded on its own (each
// distinct slice once), with only a slice's samples allocated at a time on each thread.
BriscoResult<void> prove_cheap_jpegxl(const formats::tiff::Ifd& ifd, const RawSource& file,
                                      formats::tiff::DataMode mode, std::uint32_t bits);

}  // namespace brisco::decoders
