#pragma once
// From a sample number of a track to the sample's file position and size.
#include "brisco/error.hpp"
#include "brisco/formats/bmff/movie.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace brisco::formats::bmff {

struct SampleLocation {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    friend bool operator==(const SampleLocation&, const SampleLocation&) = default;
};

// The entry whose run of chunks holds sample n (numbered from 1).
BriscoResult<const StscEntry*> stsc_entry_for_sample(std::span<const StscEntry> entries, std::uint32_t n);

// Position and size of sample n; none when the track has no chunk-offset table. Numbers outside
// the tables are failures of the lookup.
BriscoResult<std::optional<SampleLocation>> sample_offset(const SampleTables& tables, std::uint32_t n);

}  // namespace brisco::formats::bmff
