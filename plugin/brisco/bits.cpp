/*
 * Serves bit fields from a byte cursor by keeping the unread low bits of the last byte, shifted to
 * the top of an 8-bit queue, for the next call.
 */
#include "brisco/bits.hpp"

namespace brisco {

std::expected<std::uint32_t, IoError> BitReader::read_bits(std::uint32_t n) {
    if (n <= pending_) {
        if (n == 0) return 0u;
        // The wanted bits are the top n of the queue; the shift left below moves the remaining
        // ones up.
        const std::uint32_t out = queue_ >> (8 - n);
        queue_ = static_cast<std::uint8_t>(queue_ << n);
        pending_ -= n;
        return out;
    }
    const std::uint32_t r = n - pending_;
    const std::uint64_t high = pending_ == 0 ? 0 : queue_ >> (8 - pending_);
    const std::uint32_t whole = r / 8, rest = r % 8;
    // With nothing pending, 12 bits of AB CD take two bytes: whole is 1, rest is 4, the result is
    // 0xABC, and the queue keeps 0xD0 with 4 bits pending. The queue is changed only after this
    // read succeeds.
    auto bytes = cursor_.read(whole + (rest ? 1 : 0));
    if (!bytes) return std::unexpected(bytes.error());
    std::uint64_t value = high;
    for (std::uint32_t i = 0; i < whole; ++i) value = (value << 8) | (*bytes)[i];
    if (rest) {
        const std::uint8_t b = (*bytes)[whole];
        value = (value << rest) | (b >> (8 - rest));
        queue_ = static_cast<std::uint8_t>(b << rest);
        pending_ = 8 - rest;
    } else {
        queue_ = 0;
        pending_ = 0;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace brisco
