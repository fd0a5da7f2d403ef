#pragma once
// The entropy-coded bits of a JPEG scan, most significant bit first. 0xFF 0x00 is a data byte
// 0xFF; any other byte after 0xFF is a marker, where the reader stops. A stopped reader, or one
// at the end of its data, supplies zero bits; whether a caller consumed such bits is kept so
// that it can tell a cut stream from a complete one. The accumulator holds its bits at the top,
// so that a look-up is one constant shift and taking bits one shift by their count.
#include "brisco/decompressors/ljpeg_huffman.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace brisco::decompressors {

class JpegBitReader {
public:
    explicit JpegBitReader(std::span<const std::uint8_t> data, std::uint64_t position = 0)
        : data_(data), pos_(position > data.size() ? data.size() : position) {}

    // The next n bits (n at most 32) without consuming them.
    [[gnu::always_inline]] std::uint32_t peek(std::uint32_t n) {
        if (count_ < n) fill();
        return static_cast<std::uint32_t>(acc_ >> (64 - n));
    }
    [[gnu::always_inline]] void consume(std::uint32_t n) {
        acc_ <<= n;
        count_ -= n;
        if (count_ < zeros_) {
            past_end_ = true;
            zeros_ = count_;
        }
    }
    std::uint32_t bits(std::uint32_t n) {
        if (n == 0) return 0;
        const std::uint32_t v = peek(n);
        consume(n);
        return v;
    }

    // One difference coded with table t. Inlined into the decoding loops: most differences
    // resolve in the fast table.
    [[gnu::always_inline]] std::int32_t difference(const HuffmanTable& t) {
        const auto& f = t.fast(peek(HuffmanTable::FAST_BITS));
        if (f.resolved()) [[likely]] {
            consume(f.bits());
            return f.diff();
        }
        return long_difference(t);
    }

    // A difference whose code and extra bits the fast table does not hold.
    [[gnu::noinline]] std::int32_t long_difference(const HuffmanTable& t) {
        const std::uint32_t m = t.max_len();
        const auto& c = t.code(peek(m));
        if (c.len == 0) return 0;
        consume(c.len);
        if (c.ssss == 0) return 0;
        if (c.ssss == 16) {
            if (t.dng_bug16()) bits(16);
            return -32768;
        }
        return HuffmanTable::extend(bits(c.ssss), c.ssss, c.shift);
    }

    // The reader's accumulator held in locals (registers) by a decoding loop: taken from the
    // reader on construction, handed back by `put_back()`. The reader itself is untouched in
    // between except through refill() and long_difference(), which hand the state over and back.
    class Held {
    public:
        explicit Held(JpegBitReader& reader)
            : reader_(reader), acc_(reader.acc_), count_(reader.count_), zeros_(reader.zeros_),
              past_end_(reader.past_end_) {}

        // As JpegBitReader::difference, with `fast` the table's fast_table().
        [[gnu::always_inline]] std::int32_t difference(const HuffmanTable& t, const HuffmanTable::Fast* fast) {
            if (count_ < HuffmanTable::FAST_BITS) [[unlikely]]
                refill();
            const auto& f = fast[acc_ >> (64 - HuffmanTable::FAST_BITS)];
            if (f.resolved()) [[likely]] {
                acc_ <<= f.bits();
                count_ -= f.bits();
                if (count_ < zeros_) [[unlikely]] {
                    past_end_ = true;
                    zeros_ = count_;
                }
                return f.diff();
            }
            put_back();
            const std::int32_t d = reader_.long_difference(t);
            take();
            return d;
        }

        [[gnu::always_inline]] void put_back() {
            reader_.acc_ = acc_;
            reader_.count_ = static_cast<std::uint32_t>(count_);
            reader_.zeros_ = static_cast<std::uint32_t>(zeros_);
            reader_.past_end_ = past_end_;
        }

    private:
        // Inlined, so that the held state never needs an address and stays in registers.
        [[gnu::always_inline]] void refill() {
            put_back();
            reader_.fill();
            take();
        }
        [[gnu::always_inline]] void take() {
            acc_ = reader_.acc_;
            count_ = reader_.count_;
            zeros_ = reader_.zeros_;
            past_end_ = reader_.past_end_;
        }

        JpegBitReader& reader_;
        std::uint64_t acc_;
        // 64 bits wide, unlike the reader's: packed side by side, the two counts end up in one
        // vector register and every step pays for unpacking them.
        std::uint64_t count_;
        std::uint64_t zeros_;
        bool past_end_;
    };

    // True when bits were consumed beyond a marker or the end of the data.
    bool past_end() const { return past_end_; }
    // True when the reader met the end of its data (not a marker) and supplied zeros from it.
    bool hit_data_end() const { return hit_end_ && past_end_; }
    // Drops the bits held and stands at the first byte not yet taken: after a restart interval,
    // that is where its marker must be.
    std::uint64_t byte_position() const { return pos_; }
    void reset(std::uint64_t position) {
        pos_ = position > data_.size() ? data_.size() : position;
        acc_ = 0;
        count_ = 0;
        zeros_ = 0;
        stopped_ = false;
        hit_end_ = false;
        past_end_ = false;
    }

private:
    [[gnu::noinline]] void fill() {
        // Fast refill: as many whole bytes as the accumulator takes, when none of the next eight
        // is 0xFF (so no stuffing and no marker among them).
        if (!stopped_ && zeros_ == 0 && data_.size() - pos_ >= 8) {
            std::uint64_t next = 0;
            std::memcpy(&next, data_.data() + pos_, 8);
            const std::uint64_t inverted = ~next;
            // A 0xFF byte is a zero byte of the inverse.
            if (((inverted - 0x0101010101010101u) & ~inverted & 0x8080808080808080u) == 0) {
                if constexpr (std::endian::native == std::endian::little) next = __builtin_bswap64(next);
                const std::uint32_t take = (64 - count_) / 8;
                // Whole bytes only: the bits below the ones held stay zero.
                acc_ |= (next & (~std::uint64_t(0) << (64 - 8 * take))) >> count_;
                pos_ += take;
                count_ += 8 * take;
                return;
            }
        }
        while (count_ <= 56) {
            std::uint32_t byte = 0;
            bool real = false;
            if (!stopped_) {
                if (pos_ >= data_.size()) {
                    stopped_ = true;
                    hit_end_ = true;
                } else if (data_[pos_] != 0xFF) {
                    byte = data_[pos_++];
                    real = true;
                } else if (pos_ + 1 >= data_.size()) {
                    // A last 0xFF with nothing after it ends the data.
                    stopped_ = true;
                    hit_end_ = true;
                } else if (data_[pos_ + 1] == 0x00) {
                    byte = 0xFF;
                    pos_ += 2;
                    real = true;
                } else {
                    stopped_ = true;
                }
            }
            if (!real) {
                // Zeros only ever follow real bits, so they stay at the low end.
                zeros_ += 8;
            }
            acc_ |= std::uint64_t(byte) << (56 - count_);
            count_ += 8;
            if (!real && count_ >= 32) break;
        }
    }

    std::span<const std::uint8_t> data_;
    std::uint64_t pos_ = 0;
    std::uint64_t acc_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t zeros_ = 0;
    bool stopped_ = false;
    bool hit_end_ = false;
    bool past_end_ = false;
};

}  // namespace brisco::decompressors
