#pragma once
// A checked view of a byte range with its byte order: decoders reach file bytes only through
// sub_view() and the get_*() loads, which check offset + count in 64 bits against the view.
#include "brisco/endian.hpp"
#include "brisco/io_error.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace brisco {

class ByteView {
public:
    using Bytes = std::span<const std::uint8_t>;

    ByteView() = default;
    explicit ByteView(Bytes bytes, Endian endian = Endian::Little) : bytes_(bytes), endian_(endian) {}

    Bytes bytes() const { return bytes_; }
    std::uint64_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    Endian endian() const { return endian_; }
    ByteView with_endian(Endian endian) const { return ByteView(bytes_, endian); }

    bool contains(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size() && count <= size() - offset;
    }
    std::expected<ByteView, IoError> sub_view(std::uint64_t offset, std::uint64_t count) const;
    std::expected<ByteView, IoError> sub_view_until_end(std::uint64_t offset) const;

    std::expected<std::uint8_t, IoError> get_u8(std::uint64_t offset) const;
    std::expected<std::uint16_t, IoError> get_u16(std::uint64_t offset) const;
    std::expected<std::uint32_t, IoError> get_u32(std::uint64_t offset) const;
    std::expected<std::uint64_t, IoError> get_u64(std::uint64_t offset) const;

private:
    IoError beyond(std::uint64_t offset, std::uint64_t count) const;

    Bytes bytes_;
    Endian endian_ = Endian::Little;
};

}  // namespace brisco
