#pragma once
// Bit fields read most significant bit first from a byte cursor.
#include "brisco/cursor.hpp"

#include <cstdint>
#include <expected>

namespace brisco {

class BitReader {
public:
    explicit BitReader(Cursor cursor) : cursor_(cursor) {}

    // The next n bits (0 to 32; the caller refuses more), first bit most significant. At the end
    // of the data nothing is consumed from the queue and the cursor moves to its end.
    std::expected<std::uint32_t, IoError> read_bits(std::uint32_t n);

    const Cursor& cursor() const { return cursor_; }
    std::uint32_t pending_bits() const { return pending_; }

private:
    Cursor cursor_;
    std::uint8_t queue_ = 0;
    std::uint32_t pending_ = 0;
};

}  // namespace brisco
