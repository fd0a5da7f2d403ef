/*
 * Draws the token from the kernel's random source and compares tokens without stopping at the
 * first difference.
 */
#include "app/single_instance/token.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace vantrel::single_instance {

base::Result<std::string> make_token() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // May return fewer bytes than asked or be interrupted by a signal, so the loop goes on
        // from `filled` until all 16 are there.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(base::os_error(errno).context("no random numbers"));
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (std::uint8_t byte : bytes) {
        // High half first: 0xa7 gives 'a', then '7', so 16 bytes make 32 digits.
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

bool same_token(std::string_view given, std::string_view token) {
    if (given.size() != token.size()) return false;
    unsigned char differ = 0;
    // Differing bits pile up and are never cleared: '3' against '1' leaves 2, and no later match
    // can undo it.
    for (std::size_t i = 0; i < token.size(); ++i)
        differ |= static_cast<unsigned char>(given[i] ^ token[i]);
    return differ == 0;
}

}  // namespace vantrel::single_instance
