// Preview candidates of a TIFF-based RAW: the IFD chain and its sub-IFDs, the JPEG thumbnail
// tags, single-strip JPEGs, tag 46 and the Olympus maker note's camera settings.
#include "io/preview/candidates.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace vantrel_io::preview {
namespace {

constexpr std::uint16_t tag_compression = 259;
constexpr std::uint16_t tag_strip_offsets = 273;
constexpr std::uint16_t tag_orientation = 274;
constexpr std::uint16_t tag_strip_byte_counts = 279;
constexpr std::uint16_t tag_sub_ifds = 330;
constexpr std::uint16_t tag_jpeg_offset = 513;
constexpr std::uint16_t tag_jpeg_length = 514;
constexpr std::uint16_t tag_exif_ifd = 34665;
constexpr std::uint16_t tag_maker_note = 37500;
constexpr std::uint16_t tag_dng_version = 50752;
constexpr std::uint16_t tag_raw_jpeg = 46;
constexpr std::uint16_t olympus_camera_settings = 0x2020;
constexpr std::uint16_t olympus_preview_start = 257;
constexpr std::uint16_t olympus_preview_length = 258;

// True for little-endian, false for big-endian, none for other marks; callers pass at least two
// bytes.
std::optional<bool> byte_order(std::span<const std::uint8_t> mark) {
    if (mark[0] == 'I' && mark[1] == 'I') return true;
    if (mark[0] == 'M' && mark[1] == 'M') return false;
    return std::nullopt;
}

// Follows Exif IFD, maker note, camera settings; a missing link at any step adds nothing and
// leaves the other candidates alone.
void add_olympus(const PreviewFile& file, const Ifd& ifd, bool le, std::vector<Candidate>& out) {
    const IfdEntry* exif_pointer = ifd.find(tag_exif_ifd);
    if (!exif_pointer) return;
    const auto exif = read_ifd(file, 0, le, exif_pointer->value(le));
    if (!exif) return;
    const IfdEntry* note = exif->find(tag_maker_note);
    if (!note) return;
    const std::uint64_t m = note->value(le);
    const auto head = read_at(file, m, 12);
    // Twelve bytes come before the note's IFD: the name with its zero, then the note's own byte
    // order mark at 8, which may differ from the file's.
    if (!head || std::memcmp(head->data(), "OLYMPUS\0", 8) != 0) return;
    const auto note_order = byte_order(std::span(*head).subspan(8, 2));
    if (!note_order) return;
    const auto note_ifd = read_ifd(file, m, *note_order, 12);
    if (!note_ifd) return;
    const IfdEntry* settings = note_ifd->find(olympus_camera_settings);
    if (!settings) return;
    const auto camera = read_ifd(file, m, *note_order, settings->value(*note_order));
    if (!camera) return;
    const IfdEntry* start = camera->find(olympus_preview_start);
    const IfdEntry* length = camera->find(olympus_preview_length);
    // Offsets inside the note count from its start m, not from the file's: a note at 1000 with a
    // preview start of 5000 gives 6000.
    if (start && length) out.push_back({m + start->value(*note_order), length->value(*note_order)});
}

}  // namespace

// None means the header couldn't be read or has no byte order mark; a TIFF without previews gives
// an empty list. Bytes 2 and 3 aren't looked at, so RAW variants with another number there are
// walked too.
std::optional<Found> tiff_candidates(const PreviewFile& file) {
    const auto header = read_at(file, 0, 8);
    if (!header) return std::nullopt;
    const auto order = byte_order(*header);
    if (!order) return std::nullopt;
    const bool le = *order;

    struct Pending {
        std::uint64_t offset;
        bool first;
    };
    // Last in, first out: for a first IFD with sub-IFDs A and B and a next IFD N, the walk goes
    // first, N, B, A, and the candidates come out in that order.
    std::vector<Pending> stack{{load_u32(*header, 4, le), true}};
    std::vector<std::uint64_t> visited;
    Found found;
    while (!stack.empty()) {
        const Pending top = stack.back();
        stack.pop_back();
        // An offset of 0 ends a chain. The visited list stops IFDs that point back at each other,
        // and its size caps the walk; IFDs that fail to read count towards the cap too.
        if (top.offset == 0 || visited.size() >= max_ifds ||
            std::find(visited.begin(), visited.end(), top.offset) != visited.end())
            continue;
        visited.push_back(top.offset);
        const auto ifd = read_ifd(file, 0, le, top.offset);
        if (!ifd) continue;

        // Later IFDs may carry an orientation of their own, which is ignored.
        if (top.first) {
            if (const IfdEntry* o = ifd->find(tag_orientation)) found.orientation = static_cast<std::uint16_t>(o->value(le));
        }
        const IfdEntry* jpeg_offset = ifd->find(tag_jpeg_offset);
        const IfdEntry* jpeg_length = ifd->find(tag_jpeg_length);
        if (jpeg_offset && jpeg_length) found.candidates.push_back({jpeg_offset->value(le), jpeg_length->value(le)});

        const IfdEntry* compression = ifd->find(tag_compression);
        const IfdEntry* strip = ifd->find(tag_strip_offsets);
        const IfdEntry* strip_length = ifd->find(tag_strip_byte_counts);
        // 6 and 7 are TIFF's two JPEG compressions. With more than one strip the value would no
        // longer be the data's own offset, so just a count of 1 is taken.
        if (compression && (compression->value(le) == 6 || compression->value(le) == 7) && strip && strip_length &&
            strip->count == 1 && strip_length->count == 1 && !ifd->find(tag_dng_version))
            found.candidates.push_back({strip->value(le), strip_length->value(le)});

        // Type 7 is raw bytes, so the count is the JPEG's length and the four value bytes hold its
        // offset.
        if (const IfdEntry* raw_jpeg = ifd->find(tag_raw_jpeg); raw_jpeg && raw_jpeg->type == 7)
            found.candidates.push_back({load_u32(raw_jpeg->value_bytes, 0, le), raw_jpeg->count});

        add_olympus(file, *ifd, le, found.candidates);

        if (const IfdEntry* subs = ifd->find(tag_sub_ifds)) {
            // Two or more 4-byte offsets don't fit the entry's value, which then points to a list
            // of them; a single one is the value itself.
            if (subs->count >= 2) {
                const std::uint32_t n = std::min(subs->count, max_sub_ifds);
                if (const auto list = read_at(file, subs->value(le), std::uint64_t{n} * 4))
                    for (std::uint32_t i = 0; i < n; ++i) stack.push_back({load_u32(*list, std::size_t{i} * 4, le), false});
            } else {
                stack.push_back({subs->value(le), false});
            }
        }
        // Pushed last so that the main chain is followed before this IFD's sub-IFDs.
        stack.push_back({ifd->next, false});
    }
    return found;
}

}  // namespace vantrel_io::preview
