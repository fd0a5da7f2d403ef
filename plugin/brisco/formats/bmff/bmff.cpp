/*
 * Walks the boxes from position 0 to the end of the data and sorts them by type into one Bmff.
 * Each round reads a header, computes the box's end, then either parses the content or just keeps
 * the header. Every branch must leave the cursor at the box's end, because the next header is read
 * from there. Whether ftyp, moov and mdat were all present is checked after the walk; empty data
 * fails at once.
 */
#include "brisco/formats/bmff/bmff.hpp"

#include "base/log.hpp"

#include <algorithm>

namespace brisco::formats::bmff {
namespace {

constexpr std::string_view TARGET = "brisco::formats::bmff";

BmffResult<FtypBox> read_ftyp(Cursor& c, const BoxHeader& h) {
    FtypBox f;
    auto major = c.read(4);
    if (!major) return std::unexpected(BmffError::io(major.error()));
    std::copy(major->begin(), major->end(), f.major_brand.begin());
    auto minor = c.read_u32(Endian::Big);
    if (!minor) return std::unexpected(BmffError::io(minor.error()));
    f.minor_version = *minor;
    if (h.size % 4 != 0) return std::unexpected(BmffError::text("invalid ftyp size"));
    // Below 16 bytes the brand count would wrap to a huge number: brands would be read until the
    // data ends, so the read fails there without reading (or reserving) anything.
    if (h.size < 16) {
        c.seek(c.len());
        return std::unexpected(BmffError::io(IoError::fill_buffer()));
    }
    // The 16 bytes are an 8-byte header, the major brand and the minor version. The rest holds 4
    // bytes per brand, so a size of 24 gives (24 - 16) / 4 = 2 brands.
    const std::uint64_t count = (h.size - 16) / 4;
    for (std::uint64_t i = 0; i < count; ++i) {
        auto brand = c.read(4);
        if (!brand) return std::unexpected(BmffError::io(brand.error()));
        FourCC b;
        std::copy(brand->begin(), brand->end(), b.begin());
        f.compatible_brands.push_back(b);
    }
    return f;
}

}  // namespace

BmffResult<Bmff> Bmff::create(Cursor& c) {
    c.seek(0);
    if (c.len() == 0) return std::unexpected(BmffError::box_not_found("ftyp"));
    Bmff out;
    // Presence is tracked apart from the members of out, which hold default values from the start.
    // When one of these types repeats, the later box replaces the earlier one.
    bool have_ftyp = false, have_moov = false, have_mdat = false;
    while (c.position() < c.len()) {
        const std::uint64_t start = c.position();
        auto h = BoxHeader::read(c);
        if (!h) return std::unexpected(h.error());
        // A size whose end passes 2^64 would move the reader back to boxes already read.
        auto end = h->end();
        if (!end) return std::unexpected(end.error());
        if (h->is("ftyp")) {
            base::log::debug(TARGET, "Found ftyp box");
            auto f = read_ftyp(c, *h);
            if (!f) return std::unexpected(f.error());
            out.ftyp = std::move(*f);
            have_ftyp = true;
            c.seek(*end);
        } else if (h->is("moov")) {
            base::log::debug(TARGET, "Found moov box");
            // No seek follows in this branch because parse_boxes leaves the cursor at the end of
            // the box itself.
            auto m = parse_boxes(c, *h);
            if (!m) return std::unexpected(m.error());
            out.moov = std::move(*m);
            have_moov = true;
        } else if (h->is("mdat")) {
            base::log::debug(TARGET, "Found mdat box");
            out.mdat = *h;
            have_mdat = true;
            c.seek(*end);
        } else if (h->uuid == XMP_UUID) {
            out.xmp = *h;
            c.seek(*end);
        } else {
            base::log::debug(TARGET, "Vendor box found in filebox: {}", fourcc_display(h->typ));
            if (!c.charge(sizeof(BoxHeader)))
                return std::unexpected(BmffError::text("BMFF boxes exceed the parse budget of the file"));
            out.other.push_back(*h);
            c.seek(*end);
        }
        // A box of size 0 ends where it starts, so the seek above goes back to its header. Without
        // this test an mdat of that kind would be read again forever.
        if (c.position() == start) return std::unexpected(BmffError::text("Unable to find valid BMFF box, corrupt file?"));
    }
    if (!have_ftyp) return std::unexpected(BmffError::box_not_found("ftyp"));
    if (!have_moov) return std::unexpected(BmffError::box_not_found("moov"));
    if (!have_mdat) return std::unexpected(BmffError::box_not_found("mdat"));
    return out;
}

bool has_brand(const Bmff& file, std::string_view brand) {
    // fourcc reads four characters without looking at the length, so other lengths are turned away
    // first.
    if (brand.size() != 4) return false;
    const FourCC b = fourcc(brand);
    return std::ranges::find(file.ftyp.compatible_brands, b) != file.ftyp.compatible_brands.end();
}

}  // namespace brisco::formats::bmff
