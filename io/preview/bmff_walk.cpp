// Preview candidates of an ISO-BMFF RAW (the CR3 layout): Canon's metadata box for the
// orientation, the preview box for the JPEG.
#include "io/preview/candidates.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace vantrel_io::preview {
namespace {

using Uuid = std::array<std::uint8_t, 16>;
constexpr Uuid canon_metadata{0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                              0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
constexpr Uuid canon_preview{0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                             0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};

// position is where the box's header starts, and size includes that header.
struct Box {
    std::uint64_t position;
    std::array<char, 4> type;
    std::uint64_t size;

    // Compares exactly four bytes, so t must have at least four.
    bool is(std::string_view t) const { return std::memcmp(type.data(), t.data(), 4) == 0; }
    // Saturating: a size from the file may point anywhere.
    std::uint64_t end() const { return size > UINT64_MAX - position ? UINT64_MAX : position + size; }
};

// Big-endian number of up to 8 bytes: 00 00 01 00 gives 256. The caller makes sure that the bytes
// are there.
std::uint64_t be(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// One level of boxes of [start, end); a failed read ends the listing.
std::vector<Box> list_boxes(const PreviewFile& file, std::uint64_t start, std::uint64_t end) {
    std::vector<Box> boxes;
    std::uint64_t pos = start;
    while (pos < end && end - pos >= 8 && boxes.size() < max_boxes) {
        // Clamped to the range: the last box may have an 8-byte header and nothing after it.
        const auto head = read_at(file, pos, std::min<std::uint64_t>(16, end - pos));
        if (!head) break;
        std::uint64_t size = be(*head, 0, 4);
        Box box{pos, {}, 0};
        std::memcpy(box.type.data(), head->data() + 4, 4);
        // A 32-bit size of 1 means that the real size follows the type as 64 bits. If those don't
        // fit, size stays 1 and the test below ends the listing.
        if (size == 1 && head->size() >= 16) size = be(*head, 8, 8);
        // Size 0 means that the box runs to the end of its range.
        if (size == 0) size = end - pos;
        // Less than a header can't be a box, and such small steps would list the same bytes over
        // and over.
        if (size < 8) break;
        box.size = size;
        boxes.push_back(box);
        // A box reaching past the range is still listed, but nothing can follow it.
        if (size > end - pos) break;
        pos += size;
    }
    return boxes;
}

bool has_uuid(const PreviewFile& file, const Box& box, const Uuid& id) {
    const auto bytes = read_at(file, box.position + 8, 16);
    return bytes && std::equal(bytes->begin(), bytes->end(), id.begin());
}

void read_cmt1_orientation(const PreviewFile& file, const Box& cmt1, std::uint16_t& orientation) {
    // The box's content is a TIFF structure of its own, whose offsets count from here and not from
    // the start of the file.
    const std::uint64_t base = cmt1.position + 8;
    const auto header = read_at(file, base, 8);
    if (!header) return;
    bool le = false;
    if ((*header)[0] == 'I' && (*header)[1] == 'I')
        le = true;
    else if (!((*header)[0] == 'M' && (*header)[1] == 'M'))
        return;
    // Bytes 4 to 7 of the TIFF header hold the offset of the first IFD.
    const auto ifd = read_ifd(file, base, le, load_u32(*header, 4, le));
    if (!ifd) return;
    // 274 is the Orientation tag; without it the caller's value stays.
    if (const IfdEntry* o = ifd->find(274)) orientation = static_cast<std::uint16_t>(o->value(le));
}

}  // namespace

Found bmff_candidates(const PreviewFile& file) {
    Found found;
    for (const Box& box : list_boxes(file, 0, file.size())) {
        if (box.is("moov")) {
            for (const Box& child : list_boxes(file, box.position + 8, box.end())) {
                if (!child.is("uuid") || !has_uuid(file, child, canon_metadata)) continue;
                // The children start after the 8-byte header and the 16-byte UUID.
                for (const Box& meta : list_boxes(file, child.position + 24, child.end()))
                    if (meta.is("CMT1")) read_cmt1_orientation(file, meta, found.orientation);
            }
        } else if (box.is("uuid") && has_uuid(file, box, canon_preview)) {
            const auto head = read_at(file, box.position, std::min(box.size, preview_box_search));
            if (!head) continue;
            // The JPEG's start marker is searched for, not assumed at a fixed place. With the box
            // at 5000, size 20000 and k = 40, the candidate is offset 5040, length 19960: up to
            // the box's end, so bytes after the JPEG may be included.
            for (std::size_t k = 0; k + 1 < head->size(); ++k)
                if ((*head)[k] == 0xFF && (*head)[k + 1] == 0xD8) {
                    found.candidates.push_back({box.position + k, box.size - k});
                    break;
                }
        }
    }
    return found;
}

}  // namespace vantrel_io::preview
