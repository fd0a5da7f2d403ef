#pragma once
// The entropy-coded bits of a JPEG scan, most significant bit first. 0xFF 0x00 is a data byte
// 0xFF; any other byte after 0xFF is a marker, where the reader stops. A stopped reader, or one
// at the end of its data, supplies zero bits; whether a caller consumed such bits is kept so
// that it can tell a cut stream from a complete one.
#include "brisco/decompressors/ljpeg_huffman.hpp"

#include <cstdint>
#include <span>

namespace brisco::decompressors {

class JpegBitReader {
public:
    explicit JpegBitReader(std::span<const std::uint8_t> data, std::uint64_t position = 0)
        : data_(data), pos_(position > data.size() ? data.size() : position) {}

    // The next n bits (n at most 32) without consuming them.
    std::uint32_t peek(std::uint32_t n) {
        if (count_ < n) fill();
        return static_cast<std::uint32_t>((acc_ << (64 - count_)) >> (64 - n)) & mask(n);
    }
    void consume(std::uint32_t n) {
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

    // One difference coded with table t.
    std::int32_t difference(const HuffmanTable& t) {
        const auto& f = t.fast(peek(HuffmanTable::FAST_BITS));
        if (f.resolved) {
            consume(f.bits);
            return f.diff;
        }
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
    static std::uint32_t mask(std::uint32_t n) { return n >= 32 ? 0xFFFFFFFFu : ((std::uint32_t(1) << n) - 1); }

    void fill() {
        // Fast refill: four plain bytes at once.
        if (!stopped_ && count_ <= 32 && zeros_ == 0 && data_.size() - pos_ > 4) {
            const std::uint8_t* p = data_.data() + pos_;
            if (p[0] != 0xFF && p[1] != 0xFF && p[2] != 0xFF && p[3] != 0xFF) {
                acc_ = (acc_ << 32) | (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) |
                       (std::uint64_t(p[2]) << 8) | p[3];
                pos_ += 4;
                count_ += 32;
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
            acc_ = (acc_ << 8) | byte;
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
