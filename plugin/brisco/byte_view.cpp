/*
 * Hands out narrower views and integer loads from a byte range, testing each request with
 * contains() before any pointer is formed. A request that doesn't fit returns the error built by
 * beyond() instead of touching memory. Sub-views keep the byte order of their parent, and offsets
 * count from the start of the view, not of the file.
 */
#include "brisco/byte_view.hpp"

#include <fmt/format.h>

namespace brisco {

// The size in the message is that of this view, which may be a small part of the file.
IoError ByteView::beyond(std::uint64_t offset, std::uint64_t count) const {
    return IoError::unexpected_eof(
        fmt::format("Offset {}+{} is behind the end of the data ({} bytes), file may be truncated", offset, count,
                    size()));
}

std::expected<ByteView, IoError> ByteView::sub_view(std::uint64_t offset, std::uint64_t count) const {
    if (!contains(offset, count)) return std::unexpected(beyond(offset, count));
    return ByteView(bytes_.subspan(offset, count), endian_);
}

std::expected<ByteView, IoError> ByteView::sub_view_until_end(std::uint64_t offset) const {
    // An offset equal to the size is accepted and gives an empty view.
    if (offset > size()) return std::unexpected(beyond(offset, 0));
    return ByteView(bytes_.subspan(offset), endian_);
}

std::expected<std::uint8_t, IoError> ByteView::get_u8(std::uint64_t offset) const {
    if (!contains(offset, 1)) return std::unexpected(beyond(offset, 1));
    return bytes_[offset];
}

std::expected<std::uint16_t, IoError> ByteView::get_u16(std::uint64_t offset) const {
    // For 10 bytes, offset 8 passes and offset 9 fails, since only one byte would be left.
    if (!contains(offset, 2)) return std::unexpected(beyond(offset, 2));
    return load_u16(bytes_.data() + offset, endian_);
}

std::expected<std::uint32_t, IoError> ByteView::get_u32(std::uint64_t offset) const {
    if (!contains(offset, 4)) return std::unexpected(beyond(offset, 4));
    return load_u32(bytes_.data() + offset, endian_);
}

std::expected<std::uint64_t, IoError> ByteView::get_u64(std::uint64_t offset) const {
    if (!contains(offset, 8)) return std::unexpected(beyond(offset, 8));
    return load_u64(bytes_.data() + offset, endian_);
}

}  // namespace brisco
