#pragma once
// The two colour profiles embedded in exported files: sRGB and Display P3, each 736 bytes.
#include <cstdint>
#include <span>

namespace vantrel_io::export_ {

enum class ProfileSpace : std::uint8_t { srgb, display_p3 };

inline constexpr std::size_t icc_profile_size = 736;

// Built once on first use and kept for the process.
std::span<const std::uint8_t> icc_profile(ProfileSpace space);

}  // namespace vantrel_io::export_
