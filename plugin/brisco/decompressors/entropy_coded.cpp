/*
 * One walk over the bytes after a scan header serves both questions: how much coded data there is
 * and how many further scan headers follow. It jumps from one 0xFF to the next and lets the byte
 * after it decide. 12 FF 00 34 FF D0 56 FF D9 counts 4.
 */
#include "brisco/decompressors/entropy_coded.hpp"

#include <cstring>

namespace brisco::decompressors {
namespace {

struct Walk {
    std::uint64_t coded = 0;
    std::uint64_t scan_headers = 0;
};

Walk walk(std::span<const std::uint8_t> from, std::uint64_t enough, CodedSpan span) {
    const bool all = span == CodedSpan::AllScans;
    Walk w;
    std::size_t at = 0;
    while (at < from.size() && w.coded < enough) {
        const auto* ff = static_cast<const std::uint8_t*>(std::memchr(from.data() + at, 0xFF, from.size() - at));
        const std::size_t next = ff ? std::size_t(ff - from.data()) : from.size();
        // A run is added whole, so the count can end above `enough`.
        w.coded += next - at;
        if (!ff || next + 1 >= from.size()) break;
        const std::uint8_t m = from[next + 1];
        if (m == 0x00) {
            ++w.coded;
            at = next + 2;
        } else if (m == 0xFF) {
            at = next + 1;
        } else if ((m >= 0xD0 && m <= 0xD7) || (all && m == 0x01)) {
            at = next + 2;
        } else if (!all || m == 0xD9 || next + 4 > from.size()) {
            break;
        } else {
            // A marker segment: its length counts its own two bytes. A scan header's scan follows.
            if (m == 0xDA) ++w.scan_headers;
            // FF DA 00 08 resumes 10 bytes after its 0xFF. Even a length of 0 moves forward, and a
            // jump past the end stops the loop.
            at = next + 2 + ((std::size_t(from[next + 2]) << 8) | from[next + 3]);
        }
    }
    return w;
}

}  // namespace

std::uint64_t entropy_coded_bytes(std::span<const std::uint8_t> from, std::uint64_t enough, CodedSpan span) {
    return walk(from, enough, span).coded;
}

std::uint64_t scan_headers_after(std::span<const std::uint8_t> from) {
    return walk(from, UINT64_MAX, CodedSpan::AllScans).scan_headers;
}

}  // namespace brisco::decompressors
