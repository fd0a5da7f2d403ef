#pragma once
// Helpers of the decompressor tests: a bit writer for round trips and the text of a failed decode.
#include "brisco/error.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace brisco_test {

// The failure text without the display prefix.
inline std::string text(const brisco::BriscoError& e) {
    const auto* f = e.decoder_failed_value();
    return f ? f->text : e.message();
}

// Writes bit fields most significant bit first: the encoder side of the round trips.

class BitWriter {
public:
    void put(std::uint32_t value, unsigned bits) {
        for (unsigned i = bits; i-- > 0;) {
            acc_ = static_cast<std::uint8_t>(acc_ << 1 | ((value >> i) & 1));
            if (++count_ == 8) {
                bytes_.push_back(acc_);
                acc_ = 0;
                count_ = 0;
            }
        }
    }
    // Pads the last byte with zero bits.
    std::vector<std::uint8_t> finish() {
        if (count_) put(0, 8 - count_);
        return bytes_;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint8_t acc_ = 0;
    unsigned count_ = 0;
};

}  // namespace brisco_test
