#pragma once
// Bit pumps: read a byte range as a stream of bits into a 64-bit accumulator, most significant
// bit first. The plain pump takes bytes in file order; the MSB16 and MSB32 pumps take 16- or
// 32-bit little-endian words and read each word from its top bit. A pump never reads outside
// its bytes: a refill with nothing left fails with "Can't refill bitpump, buffer exhausted".
#include "brisco/error.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace brisco {

inline BriscoError bitpump_exhausted() {
    return BriscoError::decoder_failed("Can't refill bitpump, buffer exhausted");
}

class BitPumpMsb {
public:
    explicit BitPumpMsb(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t valid_bits() const { return valid_; }
    std::uint64_t position() const { return pos_; }
    std::uint64_t remaining_bytes() const { return bytes_.size() - pos_; }

    // Takes four bytes (big-endian) when four remain, else the last one to three.
    bool refill() {
        const std::uint64_t left = remaining_bytes();
        if (left >= 4) {
            const std::uint8_t* p = bytes_.data() + pos_;
            acc_ = (acc_ << 32) | (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) |
                   (std::uint64_t(p[2]) << 8) | p[3];
            pos_ += 4;
            valid_ += 32;
            return true;
        }
        if (left == 0) return false;
        for (std::uint64_t i = 0; i < left; ++i) acc_ = (acc_ << 8) | bytes_[pos_ + i];
        pos_ += left;
        valid_ += static_cast<std::uint32_t>(8 * left);
        return true;
    }

    // Makes at least n (at most 32) bits valid, refilling as needed.
    std::expected<void, BriscoError> fill(std::uint32_t n) {
        while (valid_ < n)
            if (!refill()) return std::unexpected(bitpump_exhausted());
        return {};
    }
    // The next n valid bits without consuming them; n <= valid_bits().
    std::uint32_t peek(std::uint32_t n) const {
        if (n == 0) return 0;
        return static_cast<std::uint32_t>((acc_ >> (valid_ - n)) & ((std::uint64_t(1) << n) - 1));
    }
    void skip(std::uint32_t n) {
        valid_ -= n;
        acc_ &= valid_ == 0 ? 0 : (std::uint64_t(1) << valid_) - 1;
    }
    // n (0 to 32) bits; one refill at most when fewer are valid, as the unpackers rely on.
    std::expected<std::uint32_t, BriscoError> get(std::uint32_t n) {
        if (auto r = fill(n); !r) return std::unexpected(r.error());
        const std::uint32_t v = peek(n);
        skip(n);
        return v;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t pos_ = 0;
    std::uint64_t acc_ = 0;
    std::uint32_t valid_ = 0;
};

// 16- or 32-bit little-endian words, each read from its most significant bit. A tail shorter
// than a word is taken as the low bytes of a word whose missing bytes are zero.
template <unsigned WordBytes>
class BitPumpMsbWords {
public:
    explicit BitPumpMsbWords(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::expected<std::uint32_t, BriscoError> get(std::uint32_t n) {
        while (valid_ < n) {
            const std::uint64_t left = bytes_.size() - pos_;
            if (left == 0) return std::unexpected(bitpump_exhausted());
            const std::uint64_t take = left < WordBytes ? left : WordBytes;
            std::uint64_t word = 0;
            for (std::uint64_t i = 0; i < take; ++i) word |= std::uint64_t(bytes_[pos_ + i]) << (8 * i);
            pos_ += take;
            acc_ = (acc_ << (8 * WordBytes)) | word;
            valid_ += 8 * WordBytes;
        }
        valid_ -= n;
        const std::uint32_t v = static_cast<std::uint32_t>((acc_ >> valid_) & ((std::uint64_t(1) << n) - 1));
        acc_ &= valid_ == 0 ? 0 : (std::uint64_t(1) << valid_) - 1;
        return v;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t pos_ = 0;
    std::uint64_t acc_ = 0;
    std::uint32_t valid_ = 0;
};

using BitPumpMsb16 = BitPumpMsbWords<2>;
using BitPumpMsb32 = BitPumpMsbWords<4>;

}  // namespace brisco
