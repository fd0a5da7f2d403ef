/*
 * Wraps the BLAKE3 library's incremental hasher behind a pointer, which keeps the library's header
 * out of the class's own header, and adds lower-case hex output. Updates can be chained and split
 * at any point: the digest depends on the bytes in order, not on the pieces.
 */
#include "base/blake3.hpp"

#include <blake3.h>

namespace base {

struct Blake3::State {
    blake3_hasher hasher;
};

Blake3::Blake3() : state_(std::make_unique<State>()) { blake3_hasher_init(&state_->hasher); }
Blake3::~Blake3() = default;
// Copies the whole hasher, so a shared prefix can be hashed once and then continued in separate
// copies.
Blake3::Blake3(const Blake3& o) : state_(std::make_unique<State>(*o.state_)) {}
Blake3& Blake3::operator=(const Blake3& o) {
    *state_ = *o.state_;
    return *this;
}

Blake3& Blake3::update(std::span<const std::uint8_t> bytes) {
    blake3_hasher_update(&state_->hasher, bytes.data(), bytes.size());
    return *this;
}

Blake3& Blake3::update(std::string_view bytes) {
    blake3_hasher_update(&state_->hasher, bytes.data(), bytes.size());
    return *this;
}

// Leaves the hasher unchanged, so more updates may follow.
void Blake3::finalize(std::span<std::uint8_t> out) const {
    blake3_hasher_finalize(&state_->hasher, out.data(), out.size());
}

std::array<std::uint8_t, 32> Blake3::finalize() const {
    std::array<std::uint8_t, 32> out{};
    finalize(out);
    return out;
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // High half first: 0xAF gives "af".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string blake3_hex(std::string_view bytes) { return to_hex(Blake3().update(bytes).finalize()); }

}  // namespace base
