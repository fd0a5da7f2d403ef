// Finding the Exif block inside the containers the program opens.
#include "io/exif/bytes.hpp"
#include "io/exif/reader.hpp"

#include <cstring>
#include <vector>

namespace vantrel_io::exif {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Either a view of the block inside the buffer or, for a HEIF item in several extents, a copy.
struct Block {
    // Borrows from the caller's buffer, which must outlive the block.
    Bytes view;
    // Set only when the bytes had to be put together; view is then empty and this is the one to
    // read.
    std::optional<std::vector<std::uint8_t>> owned;
};

using Found = std::expected<Block, Error>;

// Leaves the data and the skipped issues empty, as those belong to partial errors.
std::unexpected<Error> failure(ErrorKind kind, std::string text) {
    return std::unexpected(Error{kind, std::move(text), {}, {}});
}
// The io kind tells a caller that the bytes stopped too early, as opposed to the format kind for
// bytes that are there but wrong.
std::unexpected<Error> end_of_data() { return failure(ErrorKind::io, "unexpected end of data"); }
std::unexpected<Error> no_exif() { return failure(ErrorKind::not_found, "No Exif data found"); }

bool starts_with(Bytes b, std::uint64_t at, std::string_view text) {
    return holds(b, at, text.size()) && std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}

// For containers whose block may or may not start with the JPEG-style prefix. The literal's length
// is given because it ends in NULs.
Bytes strip_exif_prefix(Bytes b) {
    if (starts_with(b, 0, std::string_view("Exif\0\0", 6))) return b.subspan(6);
    return b;
}

// Walks the marker segments from just after the two-byte start marker and returns the first APP1
// segment with the Exif prefix. Other APP1 segments, such as XMP, are passed over.
Found from_jpeg(Bytes b) {
    std::uint64_t pos = 2;
    for (;;) {
        if (!holds(b, pos, 1)) return end_of_data();
        if (b[pos] != 0xFF) return failure(ErrorKind::format, "Invalid JPEG marker");
        while (holds(b, pos, 1) && b[pos] == 0xFF) ++pos;  // fill bytes
        if (!holds(b, pos, 1)) return end_of_data();
        const std::uint8_t marker = b[pos++];
        // These markers stand alone with no length after them, so reading one would take the next
        // marker's bytes for a length.
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        // At the end of the image or the start of the scan data the search stops, as entropy-coded
        // data can't be walked as segments.
        if (marker == 0xD9 || marker == 0xDA) return no_exif();
        const auto length = read_u16(b, pos, true);
        if (!length) return end_of_data();
        // The length counts its own two bytes. A smaller one would make the subtraction below wrap
        // around; the smallest valid one, 2, gives an empty payload.
        if (*length < 2) return failure(ErrorKind::format, "Invalid JPEG segment length");
        if (!holds(b, pos, *length)) return end_of_data();
        const Bytes payload = b.subspan(pos + 2, *length - 2u);
        if (marker == 0xE1 && starts_with(payload, 0, std::string_view("Exif\0\0", 6))) return Block{payload.subspan(6), {}};
        // The position is still at the length field, so adding the length leads to the next
        // marker.
        pos += *length;
    }
}

// Starts after the 8-byte signature and walks the chunks until eXIf or IEND.
Found from_png(Bytes b) {
    std::uint64_t pos = 8;
    for (;;) {
        const auto length = read_u32(b, pos, true);
        if (!length) return end_of_data();
        if (*length > 0x7FFFFFFFu) return failure(ErrorKind::format, "Invalid PNG chunk length");
        // The 4 extra bytes are the checksum after the data. It must be present but is not
        // verified. Widening to 64 bits keeps the sum exact.
        if (!holds(b, pos + 8, std::uint64_t{*length} + 4)) return end_of_data();
        const Bytes data = b.subspan(pos + 8, *length);
        if (starts_with(b, pos + 4, "eXIf")) return Block{strip_exif_prefix(data), {}};
        if (starts_with(b, pos + 4, "IEND")) return no_exif();
        // Length, type and checksum take 12 bytes: a 13-byte chunk at 8 leads to 8 + 12 + 13 = 33.
        pos += 12 + std::uint64_t{*length};
    }
}

// Starts after the 12-byte RIFF header and walks to the end of the buffer; the size stated in that
// header is not used.
Found from_webp(Bytes b) {
    std::uint64_t pos = 12;
    for (;;) {
        // Ending exactly between two chunks means that all were seen. Ending anywhere else is
        // reported as cut data below.
        if (pos == b.size()) return no_exif();
        const auto size = read_u32(b, pos + 4, false);
        if (!size || !holds(b, pos + 8, *size)) return end_of_data();
        if (starts_with(b, pos, "EXIF")) return Block{strip_exif_prefix(b.subspan(pos + 8, *size)), {}};
        // RIFF pads chunks to an even size: 5 bytes of data move the position by 8 + 5 + 1 = 14.
        pos += 8 + std::uint64_t{*size} + (*size & 1u);
        if (pos > b.size()) return end_of_data();
    }
}

// ISO base media file boxes.
struct Box {
    char type[4];
    std::uint64_t body;  // where the contents start
    std::uint64_t end;
};

// Reads the header of the box at the given place. The callers must pass a place before the limit,
// and a limit within the buffer, as the size checks subtract one from the other.
std::expected<Box, Error> read_box(Bytes b, std::uint64_t at, std::uint64_t limit) {
    const auto size32 = read_u32(b, at, true);
    if (!size32 || !holds(b, at + 4, 4)) return end_of_data();
    Box box{};
    std::memcpy(box.type, b.data() + at + 4, 4);
    std::uint64_t size = *size32;
    box.body = at + 8;
    // A size of 1 says that the real one follows in 8 bytes, which makes the header 16 bytes long;
    // a size of 0 lets the box run to the limit.
    if (size == 1) {
        const auto large = read_uint(b, at + 8, 8, true);
        if (!large) return end_of_data();
        size = *large;
        box.body = at + 16;
    } else if (size == 0) {
        size = limit - at;
    }
    // The size includes the header. This also makes sure that the end lies beyond the start, so
    // loops that step from box to box always move on.
    if (size < box.body - at) return failure(ErrorKind::format, "Invalid box size");
    if (size > limit - at) {
        // Past the end of the buffer: the file may go on beyond what was read.
        if (limit == b.size()) return end_of_data();
        // Here the limit is the end of a parent box inside the buffer, so more data would not
        // help: the child is larger than its parent.
        return failure(ErrorKind::format, "Invalid box size");
    }
    box.end = at + size;
    return box;
}

// The type must have at least 4 characters, as exactly 4 are compared.
bool is_type(const Box& box, std::string_view type) { return std::memcmp(box.type, type.data(), 4) == 0; }

bool has_heif_brand(Bytes b, const Box& ftyp) {
    const auto brand = [&](std::uint64_t at) { return starts_with(b, at, "mif1") || starts_with(b, at, "msf1"); };
    // The body starts with the major brand and a minor version, 4 bytes each; the compatible
    // brands follow, which is why the loop starts at 8.
    if (ftyp.end < ftyp.body + 8) return false;
    if (brand(ftyp.body)) return true;
    for (std::uint64_t at = ftyp.body + 8; at + 4 <= ftyp.end; at += 4)
        if (brand(at)) return true;
    return false;
}

struct Extent {
    std::uint64_t offset;
    std::uint64_t length;
};

// Reads a big-endian field whose width the file itself chooses. Width 0 means an absent field,
// worth 0, and moves nothing; the position also stays put when the read fails.
std::optional<std::uint64_t> sized(Bytes b, std::uint64_t& pos, unsigned size) {
    if (size == 0) return 0;
    const auto v = read_uint(b, pos, size, true);
    if (v) pos += size;
    return v;
}

// The item id of the first "Exif" item of an iinf box.
std::expected<std::optional<std::uint32_t>, Error> exif_item_id(Bytes b, const Box& iinf) {
    if (!holds(b, iinf.body, 4)) return end_of_data();
    const std::uint8_t version = b[iinf.body];
    // Skips version, flags and the entry count, which has 2 bytes in version 0 and 4 later. The
    // count isn't used: the loop runs to the end of the box.
    std::uint64_t pos = iinf.body + 4 + (version == 0 ? 2 : 4);
    while (pos < iinf.end) {
        auto infe = read_box(b, pos, iinf.end);
        if (!infe) return std::unexpected(infe.error());
        if (is_type(*infe, "infe") && holds(b, infe->body, 4)) {
            const std::uint8_t v = b[infe->body];
            std::uint64_t at = infe->body + 4;
            // Older entries carry no four-character item type and are passed over.
            if (v >= 2) {
                const auto id = v == 2 ? read_u16(b, at, true).transform([](std::uint16_t x) { return std::uint32_t{x}; })
                                       : read_u32(b, at, true);
                at += v == 2 ? 2 : 4;
                at += 2;  // protection index
                if (!id || at + 4 > infe->end) return end_of_data();
                if (starts_with(b, at, "Exif")) return std::optional<std::uint32_t>(*id);
            }
        }
        pos = infe->end;
    }
    // An empty optional inside a good result: the box was read to its end and lists no such item.
    return std::optional<std::uint32_t>();
}

struct ItemLocation {
    unsigned construction = 0;
    std::vector<Extent> extents;
};

// Entries have variable lengths, so those of other items must be parsed in full to find the next;
// only the wanted item's extents are kept. An empty inner optional means that the item isn't
// listed.
std::expected<std::optional<ItemLocation>, Error> locate_item(Bytes b, const Box& iloc, std::uint32_t wanted) {
    if (!holds(b, iloc.body, 6)) return end_of_data();
    const std::uint8_t version = b[iloc.body];
    if (version > 2) return failure(ErrorKind::format, "Unsupported iloc version");
    std::uint64_t pos = iloc.body + 4;
    // Each byte packs two widths: 0x44 means 4-byte offsets and 4-byte lengths.
    const unsigned offset_size = b[pos] >> 4, length_size = b[pos] & 15u;
    // Version 0 has no extent index, so its width is forced to 0 and the read below takes nothing.
    const unsigned base_size = b[pos + 1] >> 4, index_size = version >= 1 ? (b[pos + 1] & 15u) : 0u;
    pos += 2;
    for (unsigned s : {offset_size, length_size, base_size, index_size})
        if (s != 0 && s != 4 && s != 8) return failure(ErrorKind::format, "Invalid iloc field size");
    const auto count = version < 2 ? sized(b, pos, 2) : sized(b, pos, 4);
    if (!count) return end_of_data();
    const bool empty_extents = offset_size + length_size + index_size == 0;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto id = version < 2 ? sized(b, pos, 2) : sized(b, pos, 4);
        if (!id) return end_of_data();
        ItemLocation location;
        if (version >= 1) {
            const auto method = sized(b, pos, 2);
            if (!method) return end_of_data();
            location.construction = static_cast<unsigned>(*method & 15u);
        }
        if (!sized(b, pos, 2)) return end_of_data();  // data reference index
        const auto base = sized(b, pos, base_size);
        const auto extents = sized(b, pos, 2);
        if (!base || !extents) return end_of_data();
        // Extents of no bytes would let a tiny box spin through billions of them.
        if (empty_extents && *extents > 1) return failure(ErrorKind::format, "Invalid iloc extents");
        for (std::uint64_t e = 0; e < *extents; ++e) {
            if (!sized(b, pos, index_size)) return end_of_data();
            const auto offset = sized(b, pos, offset_size);
            const auto length = sized(b, pos, length_size);
            if (!offset || !length) return end_of_data();
            if (*id == wanted) {
                // Both numbers come from the file and may have 64 bits, so their sum is checked
                // before it is made.
                if (*offset > UINT64_MAX - *base) return failure(ErrorKind::format, "Invalid iloc offset");
                location.extents.push_back({*base + *offset, *length});
            }
        }
        // The reads above are bounded by the buffer only; this keeps an entry from running on into
        // the data after the box.
        if (pos > iloc.end) return end_of_data();
        if (*id == wanted) return std::optional<ItemLocation>(std::move(location));
    }
    return std::optional<ItemLocation>();
}

// Takes the first meta box at the top level, gets the Exif item's id from iinf and its extents
// from iloc, then joins those extents into one copy.
Found from_heif(Bytes b, const Box& ftyp) {
    std::uint64_t pos = ftyp.end;
    std::optional<Box> meta;
    while (pos < b.size()) {
        auto box = read_box(b, pos, b.size());
        if (!box) return std::unexpected(box.error());
        if (is_type(*box, "meta")) {
            meta = *box;
            break;
        }
        pos = box->end;
    }
    if (!meta) return no_exif();
    std::optional<Box> iinf, iloc, idat;
    // Skips the 4 bytes of version and flags that come before the child boxes. The loop reads all
    // children, as iinf, iloc and idat may come in any order.
    for (pos = meta->body + 4; pos < meta->end;) {
        auto box = read_box(b, pos, meta->end);
        if (!box) return std::unexpected(box.error());
        if (is_type(*box, "iinf")) iinf = *box;
        if (is_type(*box, "iloc")) iloc = *box;
        if (is_type(*box, "idat")) idat = *box;
        pos = box->end;
    }
    if (!iinf || !iloc) return no_exif();
    const auto id = exif_item_id(b, *iinf);
    if (!id) return std::unexpected(id.error());
    if (!*id) return no_exif();
    const auto location = locate_item(b, *iloc, **id);
    if (!location) return std::unexpected(location.error());
    if (!*location) return no_exif();

    // Extent offsets count from the start of the file, or, with construction method 1, from the
    // contents of idat and may not leave them.
    std::uint64_t origin = 0, limit = b.size();
    if ((*location)->construction == 1) {
        if (!idat) return failure(ErrorKind::format, "Missing idat box");
        origin = idat->body;
        limit = idat->end;
    } else if ((*location)->construction != 0) {
        return failure(ErrorKind::format, "Unsupported item construction method");
    }
    std::vector<std::uint8_t> item;
    for (const Extent& e : (*location)->extents) {
        if (e.offset > limit - origin) return end_of_data();
        const std::uint64_t start = origin + e.offset;
        // A length of 0 means everything up to the limit: offset 20 in an idat of 100 bytes gives
        // 80.
        const std::uint64_t length = e.length == 0 ? limit - start : e.length;
        if (length > limit - start) return end_of_data();
        // Extents may overlap; never copy more than the buffer holds.
        if (item.size() + length > b.size()) return failure(ErrorKind::format, "Invalid Exif item");
        item.insert(item.end(), b.begin() + static_cast<std::ptrdiff_t>(start),
                           b.begin() + static_cast<std::ptrdiff_t>(start + length));
    }
    // The item starts with the offset of the TIFF header within the rest of it.
    const auto header_offset = read_u32(item, 0, true);
    if (!header_offset || !holds(item, 4, *header_offset)) return failure(ErrorKind::format, "Invalid Exif item");
    // With a header offset of 6, as when "Exif" and two NULs come first, 4 + 6 = 10 bytes go and
    // the TIFF header is left at the front.
    item.erase(item.begin(), item.begin() + 4 + static_cast<std::ptrdiff_t>(*header_offset));
    return Block{{}, std::move(item)};
}

}  // namespace

// Picks the container by its first bytes, never by a file name. A TIFF structure is itself what
// read_raw takes; the others are searched for the block first.
Result read_from_container(std::span<const std::uint8_t> b, Mode mode) {
    Found found = failure(ErrorKind::format, std::string(unknown_image_format));
    if (starts_with(b, 0, std::string_view("II*\0", 4)) || starts_with(b, 0, std::string_view("MM\0*", 4))) {
        return read_raw(b, mode);
    } else if (starts_with(b, 0, "\xFF\xD8")) {
        found = from_jpeg(b);
    } else if (starts_with(b, 0, "\x89PNG\r\n\x1A\n")) {
        found = from_png(b);
    } else if (starts_with(b, 0, "RIFF") && starts_with(b, 8, "WEBP")) {
        found = from_webp(b);
    } else if (starts_with(b, 4, "ftyp")) {
        const auto ftyp = read_box(b, 0, b.size());
        if (ftyp && has_heif_brand(b, *ftyp)) found = from_heif(b, *ftyp);
        else if (!ftyp && ftyp.error().kind == ErrorKind::io) found = std::unexpected(ftyp.error());
    }
    if (!found) return std::unexpected(std::move(found.error()));
    // The span may point into the copy owned by found, which therefore has to live until read_raw
    // returns.
    const Bytes block = found->owned ? Bytes(*found->owned) : found->view;
    return read_raw(block, mode);
}

}  // namespace vantrel_io::exif
