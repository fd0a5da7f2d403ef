#pragma once
// The segments of a JPEG file from SOI to EOI: positions, the JFIF header, the EXIF TIFF
// structure and XMP packet of APP1 segments and the extent of the scan data. No image data is
// decoded.
#include "brisco/cursor.hpp"
#include "brisco/formats/tiff/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace brisco {
class RawSource;
}

namespace brisco::formats::jfif {

using tiff::TiffResult;

// Offsets are positions of a segment's marker (its FF byte); lengths are the segment's own
// length field, which counts itself.
struct Soi {
    std::uint64_t offset = 0;
};
struct Eoi {};
struct Sos {
    std::uint64_t offset = 0;
    // Bytes from just after the marker to the FF of the next marker.
    std::uint64_t scan_length = 0;
};
struct App0 {
    std::uint64_t offset = 0;
    std::uint16_t length = 0;
    std::uint16_t version = 0;
    std::uint8_t units = 0;
    std::uint16_t x_density = 0;
    std::uint16_t y_density = 0;
    std::uint8_t x_thumbnail = 0;
    std::uint8_t y_thumbnail = 0;
    std::optional<std::vector<std::uint8_t>> thumbnail;
};
struct App1Exif {
    std::uint64_t offset = 0;
    std::uint16_t length = 0;
    // The first directory, with the following directories of its chain in `chain`.
    tiff::Ifd ifd;
};
struct App1Xmp {
    std::uint64_t offset = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> packet;
};
struct App1Other {
    std::uint64_t offset = 0;
    std::uint16_t length = 0;
};
struct Unknown {
    std::uint64_t offset = 0;
    std::uint16_t marker = 0;
};

using JfifSegment = std::variant<Soi, Eoi, Sos, App0, App1Exif, App1Xmp, App1Other, Unknown>;

class Jfif {
public:
    std::vector<JfifSegment> segments;

    // Reads from the cursor's position; the cursor is left after the last segment read.
    static TiffResult<Jfif> parse(Cursor& cursor);
    // The whole file from position 0.
    static TiffResult<Jfif> create(const RawSource& file);

    // The EXIF structure of the first APP1 EXIF segment.
    const tiff::Ifd* exif() const;
    const App1Xmp* xmp() const;
    const Sos* sos() const;
};

}  // namespace brisco::formats::jfif
