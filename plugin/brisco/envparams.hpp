#pragma once
// Settings a user can give the library through the environment. Read on every call, so a change
// takes effect with the next file.
#include <cstddef>
#include <optional>

namespace brisco::envparams {

// BRISCO_CRX_RAW_TRAK: the track of a CR3 file that holds the raw image. An invalid value logs a
// warning and gives nothing. The number is outside input: callers check it against the file.
std::optional<std::size_t> crx_raw_track();

}  // namespace brisco::envparams
