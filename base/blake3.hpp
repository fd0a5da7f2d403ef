#pragma once
// BLAKE3 hashing (content fingerprints, history hashes, cache keys, shader cache keys).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace base {

class Blake3 {
public:
    Blake3();
    ~Blake3();
    Blake3(const Blake3&);
    Blake3& operator=(const Blake3&);

    Blake3& update(std::span<const std::uint8_t> bytes);
    Blake3& update(std::string_view bytes);
    // The first out.size() bytes of the extendable output.
    void finalize(std::span<std::uint8_t> out) const;
    std::array<std::uint8_t, 32> finalize() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

std::string to_hex(std::span<const std::uint8_t> bytes);
std::string blake3_hex(std::string_view bytes);

}  // namespace base
