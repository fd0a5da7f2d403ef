/*
 * Reads runs of fixed-size integers from a ByteStream and moves its position past them. The three
 * public overloads differ only in range type, value size and result type, and all go through run,
 * which checks the whole length before it touches the position.
 */
#include "brisco/decompressors/byte_stream.hpp"

#include "brisco/endian.hpp"

#include <fmt/format.h>

namespace brisco::decompressors {

namespace {

template <class Out, unsigned Bytes>
BriscoResult<std::vector<Out>> run(ByteStream& s, std::uint64_t start, std::uint64_t end) {
    if (start >= end) return std::vector<Out>{};
    const std::uint64_t n = end - start;
    // A position at or past the end counts as 0 bytes left; the plain subtraction would wrap to a
    // huge number.
    const std::uint64_t left = s.position >= s.data.size() ? 0 : s.data.size() - s.position;
    // The product can't overflow, as the callers' ranges are at most 16 bits wide. A range of 2 to
    // 5 with 4-byte values needs 12 bytes.
    if (n * Bytes > left)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("ByteStream: a run of {} values of {} bytes at {} passes the end of {} bytes", n, Bytes,
                        s.position, s.data.size())));
    const Endian e = s.little_endian ? Endian::Little : Endian::Big;
    std::vector<Out> out(n);
    for (auto& v : out) {
        const std::uint8_t* p = s.data.data() + s.position;
        if constexpr (Bytes == 2)
            v = load_u16(p, e);
        else
            v = load_u32(p, e);
        s.position += Bytes;
    }
    return out;
}

}  // namespace

// The type of the arguments picks the overload: 8-bit bounds give 64-bit results, the type
// block_list takes as sizes. Plain int arguments would be ambiguous.
BriscoResult<std::vector<std::uint64_t>> ByteStream::read_u32_run(std::uint8_t start, std::uint8_t end) {
    return run<std::uint64_t, 4>(*this, start, end);
}

BriscoResult<std::vector<std::uint32_t>> ByteStream::read_u32_run(std::uint16_t start, std::uint16_t end) {
    return run<std::uint32_t, 4>(*this, start, end);
}

BriscoResult<std::vector<std::uint16_t>> ByteStream::read_u16_run(std::uint16_t start, std::uint16_t end) {
    return run<std::uint16_t, 2>(*this, start, end);
}

}  // namespace brisco::decompressors
