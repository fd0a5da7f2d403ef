#pragma once
// Content fingerprints: what identifies a photo across moves, copies and renames.
#include "base/error.hpp"

#include <cstddef>
#include <filesystem>
#include <string>

namespace vantrel_store::fingerprint {

// Bytes hashed from each end of a file.
inline constexpr std::size_t piece_length = 64 * 1024;

// 32 lowercase hex digits: the first 16 bytes of BLAKE3 over the file's size (8 bytes,
// little-endian), its first 64 KiB and, past 64 KiB, its last (up to) 64 KiB. Reads at most
// 128 KiB whatever the file's size.
base::Result<std::string> fingerprint_file(const std::filesystem::path& path);

}  // namespace vantrel_store::fingerprint
