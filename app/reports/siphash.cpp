/*
 * Computes a keyed 64-bit hash over bytes that may arrive in pieces. `write` packs them into
 * 8-byte little-endian words for `compress`, and carries an unfinished word over to the next call,
 * so "ab" then "c" hashes like "abc".
 */
#include "app/reports/siphash.hpp"

#include <bit>

namespace vantrel::reports {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    }
};

}  // namespace

SipHasher::SipHasher(std::uint64_t k0, std::uint64_t k1, int c_rounds, int d_rounds)
    : v0_(k0 ^ 0x736f6d6570736575ULL),
      v1_(k1 ^ 0x646f72616e646f6dULL),
      v2_(k0 ^ 0x6c7967656e657261ULL),
      v3_(k1 ^ 0x7465646279746573ULL),
      c_rounds_(c_rounds),
      d_rounds_(d_rounds) {}

void SipHasher::compress(std::uint64_t m) {
    State s{v0_, v1_, v2_, v3_ ^ m};
    for (int i = 0; i < c_rounds_; ++i) s.round();
    v0_ = s.v0 ^ m, v1_ = s.v1, v2_ = s.v2, v3_ = s.v3;
}

void SipHasher::write(std::string_view bytes) {
    for (unsigned char byte : bytes) {
        tail_ |= std::uint64_t{byte} << (8 * tail_bytes_);
        if (++tail_bytes_ == 8) {
            compress(tail_);
            tail_ = 0;
            tail_bytes_ = 0;
        }
    }
    length_ += bytes.size();
}

// Works on a copy, so the hasher can take more bytes afterwards. The tail holds at most seven
// bytes, which leaves the top byte for the length modulo 256: "abc" gives the last word
// 0x0300000000636261.
std::uint64_t SipHasher::finish() const {
    SipHasher h = *this;
    h.compress(h.tail_ | ((h.length_ & 0xff) << 56));
    State s{h.v0_, h.v1_, h.v2_ ^ 0xff, h.v3_};
    for (int i = 0; i < d_rounds_; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace vantrel::reports
