#pragma once
// Canon's CMP1 (the coding parameters of a CRX track) and CDI1 boxes, read from a cursor placed
// after the box header. Both leave the cursor at the end of the box.
#include "brisco/cursor.hpp"
#include "brisco/formats/bmff/box.hpp"

#include <cstdint>

namespace brisco::formats::bmff::cr3 {

struct Cmp1Box {
    BoxHeader header;
    std::uint16_t unknown1 = 0;
    std::uint16_t header_size = 0;
    std::uint16_t version = 0;
    std::uint16_t version_sub = 0;
    std::uint32_t f_width = 0;
    std::uint32_t f_height = 0;
    std::uint32_t tile_width = 0;
    std::uint32_t tile_height = 0;
    std::uint8_t n_bits = 0;
    std::uint8_t n_planes = 0;
    std::uint8_t cfa_layout = 0;
    std::uint8_t enc_type = 0;
    std::uint8_t image_levels = 0;
    bool has_tile_cols = false;
    bool has_tile_rows = false;
    std::uint32_t mdat_hdr_size = 0;
    std::uint32_t ext_header = 0;
    std::uint8_t median_bits = 0;

    // A short read fails with "failed to fill whole buffer" and leaves the cursor at the end of
    // the data.
    static BmffResult<Cmp1Box> read(Cursor& cursor, const BoxHeader& header);
};

struct Cdi1Box {
    BoxHeader header;
    std::uint8_t version = 0;
    std::uint32_t flags = 0;

    static BmffResult<Cdi1Box> read(Cursor& cursor, const BoxHeader& header);
};

}  // namespace brisco::formats::bmff::cr3
