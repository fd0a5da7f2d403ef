#pragma once
// A TIFF image's samples as stored (strips or tiles, interleaved or in planes, of any bit depth
// and sample format), read whole and turned into one of the image layouts.
#include <tiffio.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "core/photo/tiff_rows.hpp"
#include "records/image/image.hpp"

namespace vantrel_core::photo::tiff_samples {

struct Shape {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t spp = 1;
    std::uint16_t bits = 8;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
};

// Whether the samples can be read here: whole bytes (8, 16, 32 or 64 bits), or packed integers of
// 9 to 15 bits in strips; floats of 16, 32 or 64 bits.
bool readable(const Shape& shape, bool tiled);

// Every sample, rows of all planes one after the other (a plane's rows follow the previous
// plane's), each row as libtiff decodes it: bytes in the machine's order, packed bits as stored.
// Read a strip or a row of tiles at a time, every plane's before the next rows, up to the `rows`
// asked for (those the data is known to hold: of a strip that breaks off, only the rows before the
// break are decoded). One that fails or whose data ends (`data_ended`, set by libtiff's warnings
// while it decodes) is a gap, and so is one of `skip` (known not to decode: not decoded again);
// the rows after it are read on. `rows` says how far rows were read (0: none), to the end of the
// last strip or row of tiles that decoded; `gaps` the ones before it that didn't.
struct Read {
    std::vector<std::uint8_t> bytes;
    std::uint32_t rows = 0;
    tiff_rows::Gaps gaps;
};
Read read(TIFF* tiff, const Shape& shape, const bool& data_ended, std::uint32_t rows, const tiff_rows::Gaps& skip = {});

// Random access into what `read` returned.
class Samples {
public:
    Samples(const std::vector<std::uint8_t>& bytes, const Shape& shape);
    // Sample `c` of pixel (x, y): integers scaled to 0 … 65535, floats as stored.
    std::uint16_t integer(std::uint32_t x, std::uint32_t y, std::uint16_t c) const;
    float real(std::uint32_t x, std::uint32_t y, std::uint16_t c) const;
    const std::uint8_t* data() const;

private:
    const std::uint8_t* at(std::uint32_t y, std::uint16_t c) const;
    std::uint64_t index(std::uint32_t x, std::uint16_t c) const;

    const std::vector<std::uint8_t>& bytes_;
    Shape shape_;
    std::uint64_t row_bytes_;
};

// Grey (with `invert` for white-is-zero) or RGB, with alpha when `alpha`: 8-bit samples stay
// 8-bit, other integers become 16-bit, floats 32-bit float (grey spread to RGB).
image::Image plain_image(const Samples& samples, const Shape& shape, bool grey, bool alpha, bool invert);

}  // namespace vantrel_core::photo::tiff_samples
