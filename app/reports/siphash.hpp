#pragma once
// SipHash with a chosen number of compression and finalisation rounds (SipHash-1-3 for the
// repeat filter; 2-4 is the reference form the tests check it against).
#include <cstdint>
#include <string_view>

namespace vantrel::reports {

class SipHasher {
public:
    SipHasher(std::uint64_t k0, std::uint64_t k1, int c_rounds, int d_rounds);
    void write(std::string_view bytes);
    std::uint64_t finish() const;

private:
    void compress(std::uint64_t m);
    std::uint64_t v0_, v1_, v2_, v3_;
    int c_rounds_, d_rounds_;
    std::uint64_t tail_ = 0;
    int tail_bytes_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace vantrel::reports
