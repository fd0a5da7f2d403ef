#pragma once
// The track of a CR3 file that holds the raw image.
#include "brisco/error.hpp"
#include "brisco/formats/bmff/movie.hpp"

#include <cstddef>
#include <optional>

namespace brisco::decoders::cr3 {

// The user's track from BRISCO_CRX_RAW_TRAK when set, else `default_track`. The number comes
// from outside the file, so an index beyond the file's tracks is a failure, not a lookup.
BriscoResult<std::size_t> raw_track(const formats::bmff::MovieBox& moov, std::size_t default_track);
// The same with the override given.
BriscoResult<std::size_t> raw_track(const formats::bmff::MovieBox& moov, std::size_t default_track,
                                    std::optional<std::size_t> override_track);

}  // namespace brisco::decoders::cr3
