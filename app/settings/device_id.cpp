/*
 * Makes an identifier by hashing a 32-byte random key, then the clock and the process id, and
 * printing the 8-byte digest as hex. The integers are hashed in the machine's own byte order,
 * which is harmless as the result is never recomputed.
 */
#include "app/settings/device_id.hpp"

#include "base/blake3.hpp"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fmt/format.h>
#include <random>

namespace vantrel::settings {

std::string new_device_id() {
    // The random key comes first, so the hash can't be recomputed from the time and the pid.
    std::random_device random;
    std::array<std::uint32_t, 8> key{};
    for (auto& word : key) word = random();
    const auto nanos = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const auto pid = static_cast<std::uint64_t>(::getpid());

    base::Blake3 hasher;
    hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), sizeof key));
    hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(&nanos), sizeof nanos));
    hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(&pid), sizeof pid));
    std::array<std::uint8_t, 8> digest{};
    hasher.finalize(digest);
    std::uint64_t value = 0;
    // The first digest byte ends up most significant, so a digest starting 0a ff prints as
    // "0aff…"; the zero padding keeps the leading 0.
    for (std::uint8_t byte : digest) value = (value << 8) | byte;
    return fmt::format("{:016x}", value);
}

}  // namespace vantrel::settings
