/*
 * Turns the movie box into tracks with sample tables and, where present, Canon's four TIFF
 * structures. parse_boxes first proves that the box lies inside the data; children then lists the
 * boxes of a range and proves that each lies inside its parent. The table readers rely on this
 * chain when they take a box's content as a span without another bounds test. Memory that the
 * input can make grow is either charged to the cursor's parse budget or bounded by the length of
 * the box it comes from. An error at any level fails the whole movie box.
 */
#include "brisco/formats/bmff/movie.hpp"

#include "brisco/endian.hpp"

#include <fmt/format.h>

namespace brisco::formats::bmff {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Canon's metadata box inside "moov".
constexpr Uuid CANON_UUID{0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                          0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};
// Fields of a visual sample entry before its child boxes.
constexpr std::uint64_t VISUAL_SAMPLE_ENTRY_LEN = 78;
// What a track keeps besides its tables, charged to the parse budget.
constexpr std::uint64_t TRACK_COST = 160;

BmffError too_short(const BoxHeader& h) {
    return BmffError::text(fmt::format("{} box at {} is too short for its content", fourcc_display(h.typ), h.offset));
}

// A child box: its header and the range of its content, which lies inside the parent.
struct Child {
    BoxHeader header;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The boxes in [begin, end), in order.
BmffResult<std::vector<Child>> children(Cursor& c, std::uint64_t begin, std::uint64_t end) {
    // The cursor ends up behind the last header read, not at the end of the range, so callers seek
    // for themselves. An empty range gives an empty list.
    std::vector<Child> out;
    std::uint64_t at = begin;
    while (at < end) {
        c.seek(at);
        auto h = BoxHeader::read(c);
        if (!h) return std::unexpected(h.error());
        auto box_end = h->end();
        if (!box_end) return std::unexpected(box_end.error());
        // A size of at least header_len makes the walk advance by 8 bytes or more each round, so
        // it ends. It also refuses a header that itself runs over the parent's end, since the
        // box's end then lies past it too.
        if (h->size < h->header_len || *box_end > end)
            return std::unexpected(BmffError::text(
                fmt::format("{} box at {} has an invalid size {}", fourcc_display(h->typ), h->offset, h->size)));
        // Charged before the push, so a range packed with tiny boxes runs into the budget instead
        // of growing the list without limit.
        if (!c.charge(sizeof(Child)))
            return std::unexpected(BmffError::text("BMFF boxes exceed the parse budget of the file"));
        out.push_back({*h, at + h->header_len, *box_end});
        at = *box_end;
    }
    return out;
}

// The first box of that name wins. The result points into the list, which must outlive it; null
// means no such box.
const Child* find(const std::vector<Child>& list, std::string_view name) {
    for (const auto& ch : list)
        if (ch.header.is(name)) return &ch;
    return nullptr;
}

// The casts and the subspan hold because begin and end come from children, which kept them in
// order and inside the parent.
Bytes content(const Cursor& c, const Child& ch) {
    return c.data().subspan(static_cast<std::size_t>(ch.begin), static_cast<std::size_t>(ch.end - ch.begin));
}

std::uint32_t be32(Bytes b, std::size_t at) { return load_u32(b.data() + at, Endian::Big); }

// A full box: version and flags, then an entry count; the entries must fit in the content.
BmffResult<std::uint32_t> entry_count(const Child& ch, Bytes b, std::uint64_t header, std::uint64_t entry_len) {
    // header counts the bytes before the first entry, and the entry count is the last 4 of them:
    // bytes 4 to 7 for a header of 8, bytes 8 to 11 for 12. This test also keeps the subtraction
    // below from wrapping.
    if (b.size() < header) return std::unexpected(too_short(ch.header));
    const std::uint32_t n = be32(b, header - 4);
    // Multiplied in 64 bits, where no 32-bit count can overflow. Callers reserve room for n
    // entries, so a huge count in a small box has to fail here, before the allocation. Example: 32
    // content bytes with a header of 8 hold at most 24 / 12 = 2 stsc entries.
    if (std::uint64_t(n) * entry_len > b.size() - header)
        return std::unexpected(BmffError::text(
            fmt::format("{} box at {} is too short for its {} entries", fourcc_display(ch.header.typ), ch.header.offset, n)));
    return n;
}

BmffResult<std::vector<StscEntry>> read_stsc(const Child& ch, Bytes b) {
    auto n = entry_count(ch, b, 8, 12);
    if (!n) return std::unexpected(n.error());
    std::vector<StscEntry> out;
    out.reserve(*n);
    for (std::uint32_t i = 0; i < *n; ++i) {
        const std::size_t at = 8 + std::size_t(i) * 12;
        // The final 1 is the first sample of the first run; for later entries it is replaced
        // below.
        StscEntry e{be32(b, at), be32(b, at + 4), be32(b, at + 8), 1};
        if (!out.empty()) {
            const StscEntry& p = out.back();
            // The previous run's samples; a table whose numbers run backwards or overflow is
            // refused rather than wrapped.
            if (e.first_chunk < p.first_chunk)
                return std::unexpected(BmffError::text("stsc chunk numbers must increase"));
            // Example: a run from chunk 1 with 10 samples per chunk, followed by one from chunk 3,
            // starts the second run at sample 1 + (3 - 1) * 10 = 21. Equal chunk numbers pass and
            // give both entries the same first sample. First samples therefore never decrease,
            // which the binary search in stsc_entry_for_sample depends on.
            const std::uint64_t chunks = e.first_chunk - p.first_chunk;
            const std::uint64_t first = p.first_sample + chunks * p.samples_per_chunk;
            if (first > UINT32_MAX) return std::unexpected(BmffError::text("stsc sample numbers overflow"));
            e.first_sample = static_cast<std::uint32_t>(first);
        }
        out.push_back(e);
    }
    return out;
}

BmffResult<StszBox> read_stsz(const Child& ch, Bytes b) {
    if (b.size() < 12) return std::unexpected(too_short(ch.header));
    StszBox out;
    out.sample_size = be32(b, 4);
    // With one size for all samples the list stays empty, and the lookup multiplies instead of
    // adding sizes up.
    if (out.sample_size != 0) return out;
    auto n = entry_count(ch, b, 12, 4);
    if (!n) return std::unexpected(n.error());
    out.sizes.reserve(*n);
    for (std::uint32_t i = 0; i < *n; ++i) out.sizes.push_back(be32(b, 12 + std::size_t(i) * 4));
    return out;
}

BmffResult<std::vector<std::uint64_t>> read_chunk_offsets(const Child& ch, Bytes b, bool large) {
    auto n = entry_count(ch, b, 8, large ? 8 : 4);
    if (!n) return std::unexpected(n.error());
    std::vector<std::uint64_t> out;
    out.reserve(*n);
    // 32-bit offsets are widened, so the lookup handles both box kinds alike.
    for (std::uint32_t i = 0; i < *n; ++i)
        out.push_back(large ? load_u64(b.data() + 8 + std::size_t(i) * 8, Endian::Big) : be32(b, 8 + std::size_t(i) * 4));
    return out;
}

BmffResult<std::optional<CrawBox>> read_stsd(Cursor& c, const Child& stsd) {
    const Bytes b = content(c, stsd);
    if (b.size() < 8) return std::unexpected(too_short(stsd.header));
    // The 8 bytes skipped are version, flags and entry count. The count isn't used: the entries
    // are found by walking their sizes.
    auto entries = children(c, stsd.begin + 8, stsd.end);
    if (!entries) return std::unexpected(entries.error());
    const Child* craw = find(*entries, "CRAW");
    // A track without this entry is no failure; it just has no craw.
    if (!craw) return std::optional<CrawBox>{};
    const Bytes e = content(c, *craw);
    if (e.size() < VISUAL_SAMPLE_ENTRY_LEN) return std::unexpected(too_short(craw->header));
    CrawBox out;
    out.width = load_u16(e.data() + 24, Endian::Big);
    out.height = load_u16(e.data() + 26, Endian::Big);
    // Writers may put a few extra words behind the standard fields: the child boxes start where
    // a walk of them fills the rest of the entry exactly.
    BmffResult<std::vector<Child>> inner = std::unexpected(too_short(craw->header));
    // inner starts as a failure so that the loop runs, and the first walk that succeeds stops it.
    // The offsets tried are 78, 80 and 82. An entry of exactly 78 bytes succeeds at once with no
    // child boxes. If every try fails, the error of the last one is reported.
    for (std::uint64_t extra = 0; extra <= 4 && !inner; extra += 2)
        if (VISUAL_SAMPLE_ENTRY_LEN + extra <= e.size())
            inner = children(c, craw->begin + VISUAL_SAMPLE_ENTRY_LEN + extra, craw->end);
    if (!inner) return std::unexpected(inner.error());
    if (const Child* cmp1 = find(*inner, "CMP1")) {
        if (cmp1->end - cmp1->begin < 36) return std::unexpected(BmffError::text("CMP1 box is too short"));
        // Read within the box alone, so that its fields can't run into what follows it.
        BoxHeader local = cmp1->header;
        // The span below starts at the box's own first byte, so the offset becomes 0 and end()
        // equals the span's length. With the file offset kept, Cmp1Box::read would seek far beyond
        // this small cursor.
        local.offset = 0;
        Cursor inside(c.data().subspan(static_cast<std::size_t>(cmp1->header.offset),
                                       static_cast<std::size_t>(cmp1->end - cmp1->header.offset)),
                      local.header_len);
        auto box = Cmp1Box::read(inside, local);
        if (!box) return std::unexpected(box.error());
        // Puts the file offset back, so that users of the header see a position in the whole data
        // again.
        box->header = cmp1->header;
        out.cmp1 = std::move(*box);
    }
    return std::optional<CrawBox>(std::move(out));
}

// trak/mdia/minf/stbl
BmffResult<Track> read_track(Cursor& c, const Child& trak) {
    Track t;
    // The lists own the boxes the next level is found in.
    std::vector<Child> levels[3];
    const Child* stbl = &trak;
    const char* path[] = {"mdia", "minf", "stbl"};
    for (int i = 0; i < 3 && stbl; ++i) {
        auto list = children(c, stbl->begin, stbl->end);
        if (!list) return std::unexpected(list.error());
        levels[i] = std::move(*list);
        stbl = find(levels[i], path[i]);
    }
    // A track that lacks one of the levels is returned empty rather than dropped, so the tracks
    // behind it keep their index.
    if (!stbl) return t;
    auto boxes = children(c, stbl->begin, stbl->end);
    if (!boxes) return std::unexpected(boxes.error());
    if (const Child* stsd = find(*boxes, "stsd")) {
        auto craw = read_stsd(c, *stsd);
        if (!craw) return std::unexpected(craw.error());
        t.craw = std::move(*craw);
    }
    if (const Child* stsc = find(*boxes, "stsc")) {
        auto v = read_stsc(*stsc, content(c, *stsc));
        if (!v) return std::unexpected(v.error());
        t.tables.stsc = std::move(*v);
    }
    const Child* stsz = find(*boxes, "stsz");
    // Within an stbl only stsz is required. The other tables may be missing, and the lookup deals
    // with their absence.
    if (!stsz) return std::unexpected(BmffError::box_not_found("stsz"));
    auto sizes = read_stsz(*stsz, content(c, *stsz));
    if (!sizes) return std::unexpected(sizes.error());
    t.tables.stsz = std::move(*sizes);
    const Child* co64 = find(*boxes, "co64");
    // The 64-bit table wins when both exist, and the flag passed below must match the choice
    // because it sets the entry width.
    const Child* stco = co64 ? co64 : find(*boxes, "stco");
    if (stco) {
        auto v = read_chunk_offsets(*stco, content(c, *stco), co64 != nullptr);
        if (!v) return std::unexpected(v.error());
        t.tables.chunk_offsets = std::move(*v);
    }
    return t;
}

BmffResult<CanonMetadata> read_canon(Cursor& c, const Child& uuid) {
    auto boxes = children(c, uuid.begin, uuid.end);
    if (!boxes) return std::unexpected(boxes.error());
    auto tiff = [&](std::string_view box, std::string_view name) -> BmffResult<tiff::TiffReader> {
        const Child* ch = find(*boxes, box);
        if (!ch) return std::unexpected(BmffError::box_not_found(name));
        // A cursor over this box's content alone, so positions in the TIFF structure count from
        // its first byte and reads can't leave the box.
        Cursor sub(content(c, *ch));
        auto r = tiff::TiffReader::create(sub, false);
        if (!r) return std::unexpected(BmffError::text(fmt::format("{}: {}", name, r.error().message())));
        return std::move(*r);
    };
    // All four structures are required once the Canon box exists; the first one missing or
    // unreadable fails the movie box.
    auto c1 = tiff("CMT1", "cmt1");
    if (!c1) return std::unexpected(c1.error());
    auto c2 = tiff("CMT2", "cmt2");
    if (!c2) return std::unexpected(c2.error());
    auto c3 = tiff("CMT3", "cmt3");
    if (!c3) return std::unexpected(c3.error());
    auto c4 = tiff("CMT4", "cmt4");
    if (!c4) return std::unexpected(c4.error());
    return CanonMetadata{std::move(*c1), std::move(*c2), std::move(*c3), std::move(*c4)};
}

}  // namespace

BmffResult<MovieBox> parse_boxes(Cursor& c, const BoxHeader& header) {
    auto end = header.end();
    if (!end) return std::unexpected(end.error());
    // This is the root of the bounds chain: the first test keeps the content range from running
    // backwards, the second keeps it inside the data. A box cut off by the end of the data is
    // reported as a short read.
    if (header.size < header.header_len || *end > c.len()) {
        c.seek(c.len());
        return std::unexpected(BmffError::io(IoError::fill_buffer()));
    }
    MovieBox movie;
    movie.header = header;
    auto boxes = children(c, header.offset + header.header_len, *end);
    if (!boxes) return std::unexpected(boxes.error());
    for (const Child& ch : *boxes) {
        if (ch.header.is("trak")) {
            // Even a trak box without content stores a whole Track, so it is charged on top of its
            // entry in the list.
            if (!c.charge(TRACK_COST))
                return std::unexpected(BmffError::text("BMFF boxes exceed the parse budget of the file"));
            auto t = read_track(c, ch);
            if (!t) return std::unexpected(t.error());
            movie.tracks.push_back(std::move(*t));
        } else if (ch.header.is("uuid") && ch.header.uuid == CANON_UUID) {
            auto meta = read_canon(c, ch);
            if (!meta) return std::unexpected(meta.error());
            movie.canon = std::move(*meta);
        }
    }
    // The nested readers have moved the cursor about, and Bmff::create expects the next header
    // here.
    c.seek(*end);
    return movie;
}

}  // namespace brisco::formats::bmff
