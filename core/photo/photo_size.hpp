#pragma once
// The size a photo file is rendered at before its crop, told without rendering it: an ordinary
// photo's from its header, a camera file's from its RAW engine (which reads the whole file).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/photo/source.hpp"

namespace vantrel_core::photo {

// Upright, as Source::load makes the photo: a camera file's crop area turned as the file says,
// an ordinary photo's header size turned by its Exif orientation. None for a file that can't be
// read or told. Reads the file: never on the UI thread.
std::optional<std::pair<std::uint32_t, std::uint32_t>> photo_size(const std::filesystem::path& path,
                                                                  RawEngine raw_engine,
                                                                  std::optional<RawEngine> edit_raw_engine);

}  // namespace vantrel_core::photo
