/*
 * Reads the fixed-size RAF header, checks its magic and takes three big-endian fields from it.
 * read_file_head then uses the JPEG offset and length to copy the start of that JPEG out of the
 * file. parse_raf_header works on bytes alone, so a caller that already holds a buffer needs no
 * file.
 */
#include "vendors/fujifilm/file_head.hpp"

#include "vendors/fujifilm/file.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace vantrel_vendors::fujifilm {
namespace {

// Unchecked: `at + 3` must lie inside `b`. The last field read, at 100, ends exactly at the
// header's 104 bytes.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

}  // namespace

std::optional<RafHeader> parse_raf_header(std::span<const std::uint8_t> header) {
    if (header.size() < raf_header_size) return std::nullopt;
    if (std::memcmp(header.data(), raf_magic.data(), raf_magic.size()) != 0) return std::nullopt;
    return RafHeader{be32(header, 84), be32(header, 88), be32(header, 100)};
}

std::optional<std::vector<std::uint8_t>> read_file_head(const std::filesystem::path& path,
                                                        std::optional<std::uint64_t> limit) {
    auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    std::array<std::uint8_t, raf_header_size> header{};
    if (!file->read_exact(0, header)) return std::nullopt;
    const auto fields = parse_raf_header(header);
    if (!fields) return std::nullopt;
    // A limit above the length changes nothing: length 5000 with limit 8000 wants 5000, with limit
    // 1000 it wants 1000.
    const std::uint64_t wanted = std::min<std::uint64_t>(fields->jpeg_length, limit.value_or(UINT64_MAX));
    // The length comes from the file: check it against the file before allocating.
    if (fields->jpeg_offset > file->size() || wanted > file->size() - fields->jpeg_offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted));
    if (!file->read_exact(fields->jpeg_offset, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace vantrel_vendors::fujifilm
