/*
 * Finds a sample in the file from the tables that read_stsc, read_stsz and read_chunk_offsets
 * filled. The number leads to a run of chunks, then to a chunk and a place in it, and the sizes of
 * the samples before it in that chunk give the distance from the chunk's start.
 */
#include "brisco/formats/bmff/sample_table.hpp"

#include <algorithm>

namespace brisco::formats::bmff {
namespace {

BriscoError fail(std::string text) { return BriscoError::decoder_failed(std::move(text)); }

}  // namespace

BriscoResult<const StscEntry*> stsc_entry_for_sample(std::span<const StscEntry> entries, std::uint32_t n) {
    if (n < 1) return std::unexpected(fail("Sample numbering starts with 1"));
    if (entries.empty()) return std::unexpected(fail("stsc box must contains at least one entry"));
    // Together with n >= 1 this guarantees that upper_bound never returns the first entry, so it -
    // 1 below is valid. Among entries with equal first samples the last one is taken, which passes
    // over empty runs.
    if (entries.front().first_sample != 1) return std::unexpected(fail("First entry must start with first sample"));
    // The entry with the largest first sample not above n.
    auto it = std::upper_bound(entries.begin(), entries.end(), n,
                               [](std::uint32_t v, const StscEntry& e) { return v < e.first_sample; });
    return &*(it - 1);
}

BriscoResult<std::optional<SampleLocation>> sample_offset(const SampleTables& t, std::uint32_t n) {
    if (!t.chunk_offsets) return std::optional<SampleLocation>{};
    if (n < 1) return std::unexpected(fail("sample number must be greater than 0"));
    auto entry = stsc_entry_for_sample(t.stsc, n);
    if (!entry) return std::unexpected(entry.error());
    const StscEntry& e = **entry;
    if (e.samples_per_chunk == 0) return std::unexpected(fail("stsc entry with zero samples per chunk"));
    // Example: a run from chunk 3 and sample 21 with 5 samples per chunk. Sample 28 gives d = 7,
    // chunk 3 + 7 / 5 = 4 and k = 7 % 5 = 2, so two samples of chunk 4 lie before it.
    const std::uint32_t d = n - e.first_sample;
    const std::uint64_t chunk = std::uint64_t(e.first_chunk) + d / e.samples_per_chunk;
    const std::uint32_t k = d % e.samples_per_chunk;
    const auto& offsets = *t.chunk_offsets;
    // Chunks count from 1, so a first_chunk of 0 must fail before the index chunk - 1 is formed.
    if (chunk < 1 || chunk > offsets.size())
        return std::unexpected(fail(fmt::format("chunk {} of sample {} is outside the chunk-offset table", chunk, n)));
    const std::uint64_t position = offsets[chunk - 1];
    const std::uint32_t z = t.stsz.sample_size;
    if (z != 0) return SampleLocation{position + std::uint64_t(k) * z, z};
    if (n > t.stsz.sizes.size())
        return std::unexpected(fail(fmt::format("sample {} is outside the sample-size table", n)));
    std::uint32_t before = 0;
    // Adds the sizes of the k samples before n in its chunk: for n = 28 and k = 2 those of samples
    // 26 and 27. k is less than n, so s starts at 1 or above.
    for (std::uint32_t s = n - k; s < n; ++s) before += t.stsz.sizes[s - 1];
    return SampleLocation{position + before, t.stsz.sizes[n - 1]};
}

}  // namespace brisco::formats::bmff
