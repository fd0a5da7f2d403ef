#pragma once
// A read position over borrowed bytes. Every read checks the remaining length in 64 bits; a
// short read moves the position to the end and fails with "failed to fill whole buffer".
//
// The cursor also carries the byte budget of one parse: readers that copy values out of the
// bytes charge what they keep, so a forged structure cannot make a small file demand gigabytes
// (many entries copying the same large range, directory lists naming one directory again and
// again).
#include "brisco/endian.hpp"
#include "brisco/io_error.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace brisco {

class Cursor {
public:
    using Bytes = std::span<const std::uint8_t>;

    // The default budget: four times the bytes plus 1 MiB.
    static std::uint64_t default_budget(std::uint64_t len) { return len * 4 + (std::uint64_t(1) << 20); }

    explicit Cursor(Bytes data, std::uint64_t position = 0)
        : data_(data), position_(position), budget_(default_budget(data.size())) {}
    Cursor(Bytes data, std::uint64_t position, std::uint64_t budget)
        : data_(data), position_(position), budget_(budget) {}

    Bytes data() const { return data_; }
    std::uint64_t len() const { return data_.size(); }
    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t position) { position_ = position; }
    std::uint64_t remaining() const { return position_ >= len() ? 0 : len() - position_; }
    bool available(std::uint64_t n) const { return n <= remaining(); }

    std::expected<Bytes, IoError> read(std::uint64_t n) {
        if (!available(n)) {
            position_ = len();
            return std::unexpected(IoError::fill_buffer());
        }
        Bytes out = data_.subspan(static_cast<std::size_t>(position_), static_cast<std::size_t>(n));
        position_ += n;
        return out;
    }
    std::expected<std::uint8_t, IoError> read_u8() {
        auto b = read(1);
        if (!b) return std::unexpected(b.error());
        return (*b)[0];
    }
    std::expected<std::uint16_t, IoError> read_u16(Endian e) {
        auto b = read(2);
        if (!b) return std::unexpected(b.error());
        return load_u16(b->data(), e);
    }
    std::expected<std::uint32_t, IoError> read_u32(Endian e) {
        auto b = read(4);
        if (!b) return std::unexpected(b.error());
        return load_u32(b->data(), e);
    }
    std::expected<std::uint64_t, IoError> read_u64(Endian e) {
        auto b = read(8);
        if (!b) return std::unexpected(b.error());
        return load_u64(b->data(), e);
    }

    std::uint64_t budget_left() const { return budget_; }
    // Takes n bytes from the budget; false (and nothing taken) when fewer are left.
    bool charge(std::uint64_t n) {
        if (n > budget_) return false;
        budget_ -= n;
        return true;
    }

private:
    Bytes data_;
    std::uint64_t position_;
    std::uint64_t budget_;
};

}  // namespace brisco
