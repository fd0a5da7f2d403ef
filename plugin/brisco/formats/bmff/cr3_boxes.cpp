/*
 * Decodes the big-endian content of the CMP1 and CDI1 boxes into plain structs. Both readers take
 * a header that was already read, load a fixed block and then jump to the end that the header
 * gives, which skips the bytes they don't decode. The header's offset must count in the same data
 * as the cursor, or that jump lands in the wrong place.
 */
#include "brisco/formats/bmff/cr3_boxes.hpp"

namespace brisco::formats::bmff::cr3 {

namespace {

// The box's end, clamped so that a size beyond 64 bits still ends the read at the data's end.
void seek_end(Cursor& c, const BoxHeader& h) {
    auto end = h.end();
    c.seek(end ? *end : c.len());
}

}  // namespace

BmffResult<Cmp1Box> Cmp1Box::read(Cursor& c, const BoxHeader& header) {
    Cmp1Box b;
    b.header = header;
    auto fail = [](const IoError& e) { return std::unexpected(BmffError::io(e)); };
    // One read covers all fixed fields, so the offsets below count from the first content byte and
    // need no checks of their own: the last field ends at 32 + 4 = 36.
    auto fields = c.read(36);
    if (!fields) return fail(fields.error());
    const std::uint8_t* p = fields->data();
    b.unknown1 = load_u16(p, Endian::Big);
    b.header_size = load_u16(p + 2, Endian::Big);
    b.version = load_u16(p + 4, Endian::Big);
    b.version_sub = load_u16(p + 6, Endian::Big);
    b.f_width = load_u32(p + 8, Endian::Big);
    b.f_height = load_u32(p + 12, Endian::Big);
    b.tile_width = load_u32(p + 16, Endian::Big);
    b.tile_height = load_u32(p + 20, Endian::Big);
    b.n_bits = p[24];
    // Two 4-bit values share this byte: 0x41 gives n_planes 4 and cfa_layout 1.
    b.n_planes = p[25] >> 4;
    b.cfa_layout = p[25] & 0x0F;
    b.enc_type = p[26] >> 4;
    b.image_levels = p[26] & 0x0F;
    b.has_tile_cols = (p[27] & 0x80) != 0;
    b.has_tile_rows = (p[27] & 0x01) != 0;
    b.mdat_hdr_size = load_u32(p + 28, Endian::Big);
    b.ext_header = load_u32(p + 32, Endian::Big);

    // n_bits is the default. Only a box that passes all the tests below replaces it, with the
    // content byte at 36 + 24 + 24 = 84.
    b.median_bits = b.n_bits;
    if (b.n_planes == 4 && (b.ext_header & 0x8000'0000u) != 0 && header.size >= 56) {
        auto skipped = c.read(24);
        if (!skipped) return fail(skipped.error());
        const std::uint32_t last = load_u32(skipped->data() + 20, Endian::Big);
        if (header.size >= 85 && (last & 0x4000'0000u) != 0) {
            if (auto more = c.read(24); !more) return fail(more.error());
            auto median = c.read_u8();
            if (!median) return fail(median.error());
            b.median_bits = *median;
        }
    }
    seek_end(c, header);
    return b;
}

BmffResult<Cdi1Box> Cdi1Box::read(Cursor& c, const BoxHeader& header) {
    Cdi1Box b;
    b.header = header;
    auto bytes = c.read(4);
    if (!bytes) return std::unexpected(BmffError::io(bytes.error()));
    b.version = (*bytes)[0];
    // The flags are a 24-bit number, high byte first: the bytes 01 00 00 02 give version 1 and
    // flags 2.
    b.flags = (std::uint32_t((*bytes)[1]) << 16) | (std::uint32_t((*bytes)[2]) << 8) | (*bytes)[3];
    seek_end(c, header);
    return b;
}

}  // namespace brisco::formats::bmff::cr3
