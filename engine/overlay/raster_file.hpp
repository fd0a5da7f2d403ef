#pragma once
// The raster graphic files the engine reads itself, PNG and GIF: what their header says (read
// without decoding the picture), and the decode that hands their rows to a resampler as they
// come. PNG files are decoded row by row, so a large graphic drawn small never holds its whole
// picture; a GIF is decoded whole once by a small reader and then resampled. The other formats
// are the program's image codecs' (raster_codecs.hpp).
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "engine/overlay/raster_resample.hpp"

namespace irisel::overlay {

struct RasterHeader {
    std::uint32_t width = 0, height = 0;
};

// The picture's size, once the file is known to be one the decoders read, its size within
// `max_pixels` and, for a PNG, its image data enough to fill it.
std::expected<RasterHeader, std::string> read_raster_header(std::span<const std::byte> file, std::uint64_t max_pixels);

// Hands the rows of a whole picture to `into`, in bands, as far as it wants them.
void push_rows(const std::uint8_t* pixels, std::size_t stride, std::uint32_t height, RasterResampler& into);

// Decodes the rows `into` wants, top to bottom, as straight RGBA with 8-bit samples.
std::expected<void, std::string> decode_raster(std::span<const std::byte> file, std::uint64_t max_pixels,
                                               RasterResampler& into);

}  // namespace irisel::overlay
