#pragma once
// The top level of an ISO base media file: the file-type box, the movie box, the media-data
// box, the XMP box and the headers of all other boxes.
#include "brisco/formats/bmff/box.hpp"
#include "brisco/formats/bmff/movie.hpp"

#include <string_view>
#include <vector>

namespace brisco::formats::bmff {

struct FtypBox {
    FourCC major_brand{};
    std::uint32_t minor_version = 0;
    std::vector<FourCC> compatible_brands;
};

struct Bmff {
    FtypBox ftyp;
    MovieBox moov;
    // Its data lies from offset + header_len to offset + size.
    BoxHeader mdat;
    std::optional<BoxHeader> xmp;
    std::vector<BoxHeader> other;

    // Reads the whole of the cursor's data from position 0.
    static BmffResult<Bmff> create(Cursor& cursor);
};

// The user type of the XMP box (BE7ACFCB-97A9-42E8-9C71-999491E3AFAC).
inline constexpr Uuid XMP_UUID{0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9, 0x42, 0xE8,
                               0x9C, 0x71, 0x99, 0x94, 0x91, 0xE3, 0xAF, 0xAC};

// True when the file-type box lists the brand among its compatible brands.
bool has_brand(const Bmff& file, std::string_view brand);

}  // namespace brisco::formats::bmff
