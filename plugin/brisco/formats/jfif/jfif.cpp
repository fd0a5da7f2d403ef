/*
 * Walks a JPEG stream marker by marker and keeps one variant entry per recognised or skipped-over
 * segment. Jfif::parse reads each two-byte marker and hands the cursor to a helper, which must
 * leave it on the next marker, since nothing searches for one between segments. A failing APP1
 * segment costs only a warning, while other errors end the parse. Copied payloads and list entries
 * are charged to the cursor's budget before they are stored. The lookups at the end return
 * pointers into `segments`, so these go stale when the list changes.
 */
#include "brisco/formats/jfif/jfif.hpp"

#include "base/log.hpp"
#include "brisco/rawsource.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace brisco::formats::jfif {
namespace {

using tiff::TiffError;

constexpr std::string_view TARGET = "brisco::formats::jfif";
// The XMP name-space identifier of JPEG APP1 segments, with its NUL.
constexpr std::string_view XMP_ID{"http://ns.adobe.com/xap/1.0/\0", 29};

TiffError io(const IoError& e) { return TiffError::io(e); }

// Steps through the scan byte by byte, because entropy-coded data has no length field. Running out
// of data before a marker is an error, so a scan cut off at the end of the file fails the whole
// parse.
TiffResult<Sos> read_scan(Cursor& c, std::uint64_t offset) {
    const std::uint64_t start = c.position();
    int previous = -1;  // none
    for (;;) {
        auto b = c.read_u8();
        if (!b) return std::unexpected(io(b.error()));
        if (previous == 0xFF) {
            if (*b == 0xFF) {
                previous = -1;
                continue;
            }
            // FF 00 is a stuffed data byte and FF D0 to FF D7 are restart markers, so both belong
            // to the scan. For 12 FF 00 34 FF D9 the test first holds at D9, with six bytes read;
            // stepping back two leaves the cursor on the last FF and gives a scan_length of 4.
            if (*b != 0x00 && !(*b >= 0xD0 && *b <= 0xD7)) {
                c.seek(c.position() - 2);
                return Sos{offset, c.position() - start};
            }
        }
        previous = *b;
    }
}

TiffResult<App0> read_app0(Cursor& c, std::uint64_t offset) {
    App0 s;
    s.offset = offset;
    auto length = c.read_u16(Endian::Big);
    if (!length) return std::unexpected(io(length.error()));
    if (*length <= 4) return std::unexpected(TiffError::format_mismatch("APP0 segment is too short"));
    s.length = *length;
    auto mark = c.read(5);
    if (!mark) return std::unexpected(io(mark.error()));
    static constexpr std::array<std::uint8_t, 5> JFIF{'J', 'F', 'I', 'F', 0};
    if (!std::equal(mark->begin(), mark->end(), JFIF.begin()))
        return std::unexpected(TiffError::format_mismatch("Failed to find JFIF marker in APP0 segment"));
    auto h = c.read(9);
    if (!h) return std::unexpected(io(h.error()));
    const std::uint8_t* b = h->data();
    // The nine bytes are unpacked by fixed position: version at 0, units at 2, densities at 3 and
    // 5, thumbnail sides at 7 and 8. Version bytes 01 02 become 0x0102.
    s.version = load_u16(b, Endian::Big);
    s.units = b[2];
    s.x_density = load_u16(b + 3, Endian::Big);
    s.y_density = load_u16(b + 5, Endian::Big);
    s.x_thumbnail = b[7];
    s.y_thumbnail = b[8];
    // The thumbnail holds three bytes per pixel, so 16 by 10 needs 480 bytes. If either side is 0,
    // nothing is read and `thumbnail` stays unset.
    const std::uint64_t pixels = std::uint64_t(s.x_thumbnail) * s.y_thumbnail;
    if (pixels != 0) {
        auto thumb = c.read(3 * pixels);
        if (!thumb) return std::unexpected(io(thumb.error()));
        if (!c.charge(thumb->size()))
            return std::unexpected(TiffError::overflow("JPEG segments exceed the parse budget of the file"));
        s.thumbnail.emplace(thumb->begin(), thumb->end());
    }
    return s;
}

// One APP1 segment; an error means the segment is skipped with a warning, and the reader
// stands where the next marker is to be read.
TiffResult<JfifSegment> read_app1(Cursor& c, std::uint64_t offset) {
    // The length field counts itself, so with r at its first byte the next marker lies at r + e.
    // The seeks below depend on this.
    const std::uint64_t r = c.position();
    auto length = c.read_u16(Endian::Big);
    if (!length) return std::unexpected(io(length.error()));
    const std::uint16_t e = *length;
    if (e <= 5) {
        c.seek(r + e);
        return App1Other{offset, e};
    }
    auto id = c.read(6);
    if (!id) return std::unexpected(io(id.error()));
    static constexpr std::array<std::uint8_t, 6> EXIF{'E', 'x', 'i', 'f', 0, 0};
    if (std::equal(id->begin(), id->end(), EXIF.begin())) {
        // The TIFF header follows two length bytes and six identifier bytes. Offsets inside the
        // structure count from p, not from the start of the file.
        const std::uint64_t p = r + 8;
        // Entries with these tags are followed by parse_root as pointers to sub-directories.
        static constexpr std::array<std::uint16_t, 2> SUB_TAGS{330, 34665};
        // TIFF offsets are 32-bit: a header beyond 4 GiB can't be read as one.
        TiffResult<tiff::Ifd> root = std::unexpected(TiffError::eof());
        if (p <= UINT32_MAX) root = tiff::Ifd::parse_root(c, static_cast<std::uint32_t>(p), SUB_TAGS);
        // parse_root leaves the cursor wherever its last directory ended. Seeking before the error
        // check puts the reader on the next marker in both cases.
        c.seek(r + e);
        if (!root) return std::unexpected(TiffError::general("Failed to read exif"));
        return App1Exif{offset, e, std::move(*root)};
    }
    if (e <= 28) {
        c.seek(r + e);
        return App1Other{offset, e};
    }
    // The Exif check has already consumed six bytes, so the cursor goes back to the start of the
    // payload to compare all 29 identifier bytes.
    c.seek(r + 2);
    auto xmp_id = c.read(XMP_ID.size());
    if (!xmp_id) return std::unexpected(io(xmp_id.error()));
    if (!std::equal(xmp_id->begin(), xmp_id->end(), XMP_ID.begin())) {
        c.seek(r + e);
        return App1Other{offset, e};
    }
    base::log::debug(TARGET, "Found APP1 XMP marker");
    // The identifier alone needs 31 bytes of the segment; a shorter segment has no packet.
    if (e < 31) {
        c.seek(r + e);
        return std::unexpected(TiffError::general("APP1 XMP segment is shorter than its identifier"));
    }
    // Two length bytes and 29 identifier bytes come off the segment length: 131 leaves a packet of
    // 100 bytes, 31 an empty one. The read ends at r + e, so a refused charge below also leaves
    // the reader on the next marker.
    auto packet = c.read(e - 31u);
    if (!packet) return std::unexpected(io(packet.error()));
    if (!c.charge(packet->size()))
        return std::unexpected(TiffError::overflow("JPEG segments exceed the parse budget of the file"));
    App1Xmp s{offset, e, {packet->begin(), packet->end()}};
    c.seek(r + e);
    return s;
}

}  // namespace

TiffResult<Jfif> Jfif::parse(Cursor& c) {
    Jfif out;
    std::uint64_t at = c.position();
    auto marker = c.read_u16(Endian::Big);
    if (!marker) return std::unexpected(io(marker.error()));
    for (;;) {
        base::log::debug(TARGET, "Found symbol: {:X}", *marker);
        std::optional<JfifSegment> segment;
        switch (*marker) {
            case 0xFFD8: segment = Soi{at}; break;
            case 0xFFD9: segment = Eoi{}; break;
            case 0xFFDA: {
                auto s = read_scan(c, at);
                if (!s) return std::unexpected(s.error());
                segment = *s;
                break;
            }
            case 0xFFE0: {
                auto s = read_app0(c, at);
                if (!s) return std::unexpected(s.error());
                segment = std::move(*s);
                break;
            }
            case 0xFFE1: {
                auto s = read_app1(c, at);
                // On failure `segment` stays empty, so nothing is stored and the loop goes on with
                // the next marker.
                if (s)
                    segment = std::move(*s);
                else
                    base::log::warn(TARGET, "Failed to read APP1 (EXIF) segement, maybe corrupt: {}", s.error().message());
                break;
            }
            default: {
                base::log::debug(TARGET, "Unhandled JFIF segment marker: {:X}", *marker);
                const std::uint64_t r = c.position();
                auto length = c.read_u16(Endian::Big);
                if (!length) return std::unexpected(io(length.error()));
                // A length below 2 moves back into the length field; the reader still advances
                // past the marker, so no file can hold it in place.
                c.seek(r + *length);
                segment = Unknown{at, *marker};
                break;
            }
        }
        if (segment) {
            if (out.segments.empty() && !std::holds_alternative<Soi>(*segment))
                return std::unexpected(TiffError::general("first marker must be SOI"));
            // A file of tiny unknown segments must not make the list outgrow the parse budget.
            if (!c.charge(sizeof(JfifSegment)))
                return std::unexpected(TiffError::overflow("JPEG segments exceed the parse budget of the file"));
            const bool end = std::holds_alternative<Eoi>(*segment);
            out.segments.push_back(std::move(*segment));
            // Whatever follows EOI stays unread, with the cursor just behind the marker.
            if (end) break;
        }
        // Running out of markers is not an error: a file without EOI still returns the segments
        // found, and a single leftover byte is ignored. The check also ensures that the next
        // marker read has its two bytes.
        if (!c.available(2)) break;
        at = c.position();
        marker = c.read_u16(Endian::Big);
    }
    return out;
}

TiffResult<Jfif> Jfif::create(const RawSource& file) {
    Cursor c(file.bytes());
    return parse(c);
}

// Segments whose TIFF structure could not be read were never stored, so a readable one after a
// corrupt one is found. Returns null if there is none.
const tiff::Ifd* Jfif::exif() const {
    for (const auto& s : segments)
        if (const auto* e = std::get_if<App1Exif>(&s)) return &e->ifd;
    return nullptr;
}

const App1Xmp* Jfif::xmp() const {
    for (const auto& s : segments)
        if (const auto* x = std::get_if<App1Xmp>(&s)) return x;
    return nullptr;
}

// Gives the first scan only; a file with several scans has one Sos entry for each.
const Sos* Jfif::sos() const {
    for (const auto& s : segments)
        if (const auto* x = std::get_if<Sos>(&s)) return x;
    return nullptr;
}

}  // namespace brisco::formats::jfif
