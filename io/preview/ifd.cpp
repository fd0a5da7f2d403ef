/*
 * Reads a TIFF directory in two steps, the entry count and then the entries with the next
 * directory's offset. Both go through read_at, so a failure gives no directory rather than a
 * partial one. Value bytes stay undecoded, so value needs the directory's byte order again.
 */
#include "io/preview/ifd.hpp"

#include <algorithm>

namespace vantrel_io::preview {

std::uint16_t load_u16(std::span<const std::uint8_t> b, std::size_t at, bool le) {
    return le ? static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8))
              : static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::uint32_t load_u32(std::span<const std::uint8_t> b, std::size_t at, bool le) {
    std::uint32_t v = 0;
    // Widened before the shift, so a top byte of 0x80 or more never reaches an int's sign bit.
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{b[at + i]} << (le ? 8 * i : 8 * (3 - i));
    return v;
}

std::uint32_t IfdEntry::value(bool little_endian) const {
    // A SHORT sits in the first two bytes: big-endian 00 05 00 00 is 5, not 0x00050000.
    return type == 3 ? load_u16(value_bytes, 0, little_endian) : load_u32(value_bytes, 0, little_endian);
}

const IfdEntry* Ifd::find(std::uint16_t tag) const {
    const auto it = std::find_if(entries.begin(), entries.end(), [tag](const IfdEntry& e) { return e.tag == tag; });
    // Points into entries: valid only while that vector is neither changed nor destroyed.
    return it == entries.end() ? nullptr : &*it;
}

std::optional<std::vector<std::uint8_t>> read_at(const PreviewFile& file, std::uint64_t offset, std::uint64_t length) {
    // Subtracting after the first test can't wrap, as offset + length could.
    if (offset > file.size() || length > file.size() - offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!file.read_exact(offset, bytes)) return std::nullopt;
    return bytes;
}

std::optional<Ifd> read_ifd(const PreviewFile& file, std::uint64_t base, bool le, std::uint64_t offset) {
    // Keeps both base + offset and the later at + 2 from wrapping.
    if (base > UINT64_MAX - offset || base + offset > UINT64_MAX - 2) return std::nullopt;
    const std::uint64_t at = base + offset;
    const auto head = read_at(file, at, 2);
    if (!head) return std::nullopt;
    const std::uint16_t count = load_u16(*head, 0, le);
    if (count == 0 || count > max_ifd_entries) return std::nullopt;
    // Three entries take 36 + 4 bytes, with next at 36.
    const auto body = read_at(file, at + 2, std::uint64_t{count} * 12 + 4);
    if (!body) return std::nullopt;
    Ifd ifd;
    ifd.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = i * 12;
        IfdEntry e;
        e.tag = load_u16(*body, p, le);
        e.type = load_u16(*body, p + 2, le);
        e.count = load_u32(*body, p + 4, le);
        std::copy_n(body->begin() + static_cast<std::ptrdiff_t>(p + 8), 4, e.value_bytes.begin());
        ifd.entries.push_back(e);
    }
    ifd.next = load_u32(*body, std::size_t{count} * 12, le);
    return ifd;
}

}  // namespace vantrel_io::preview
