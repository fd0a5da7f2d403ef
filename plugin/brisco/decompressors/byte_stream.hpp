#pragma once
// A byte stream with a read position, and the two helpers the block-structured decompressors use
// on their block tables: runs of consecutive 16- or 32-bit values, and block descriptors with
// running offsets from a list of block sizes.
#include "brisco/error.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace brisco::decompressors {

struct ByteStream {
    std::span<const std::uint8_t> data;
    std::uint64_t position = 0;
    bool little_endian = false;

    // end - start values read one after another at the position, which advances past them. An
    // empty range (start not below end) reads nothing. A run longer than the bytes left fails
    // before reading and leaves the position where it was.
    BriscoResult<std::vector<std::uint64_t>> read_u32_run(std::uint8_t start, std::uint8_t end);
    BriscoResult<std::vector<std::uint32_t>> read_u32_run(std::uint16_t start, std::uint16_t end);
    BriscoResult<std::vector<std::uint16_t>> read_u16_run(std::uint16_t start, std::uint16_t end);
};

// One block of a block-structured stream; `header` and `params` are the decompressor's own
// values, the same in every block.
template <class Header, class Params>
struct BlockDescriptor {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t index = 0;
    Header header{};
    Params params{};
};

// Descriptor i starts at the running position, has size sizes[i] and index first_index + i; the
// running position ends past the last block. A sum beyond 64 bits fails and changes nothing.
template <class Header, class Params>
BriscoResult<std::vector<BlockDescriptor<Header, Params>>> block_list(std::span<const std::uint64_t> sizes,
                                                                      std::uint64_t first_index,
                                                                      std::uint64_t& position, const Header& header,
                                                                      const Params& params) {
    std::vector<BlockDescriptor<Header, Params>> out;
    out.reserve(sizes.size());
    std::uint64_t pos = position;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        std::uint64_t index = 0, next = 0;
        if (__builtin_add_overflow(first_index, i, &index) || __builtin_add_overflow(pos, sizes[i], &next))
            return std::unexpected(BriscoError::decoder_failed("block_list(): block offsets overflow"));
        out.push_back({pos, sizes[i], index, header, params});
        pos = next;
    }
    position = pos;
    return out;
}

}  // namespace brisco::decompressors
