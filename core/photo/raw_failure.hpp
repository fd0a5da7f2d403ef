#pragma once
// A RAW engine's failure in a person's words, where the engine's own are a decoder's: a file
// whose content is an ordinary image under a RAW file's name, a RAW file that ends before its
// data does, and the plug-in's own notes (an unsupported DNG compression, a broken internal check,
// an unwritten case). The engine's text goes to the log; every other failure stays as it said it.
#include <filesystem>

#include "base/error.hpp"
#include "engine/errors.hpp"

namespace vantrel_core::photo {

// "Unsupported RAW file: the file holds a JPEG image, not NEF RAW data" (the format its first
// bytes show, the extension in capitals), or "Failed to decode RAW file: the file ends before its
// RAW data does; it may have been cut short while it was copied". Of the same kind as the
// engine's error.
base::Error raw_failure(const std::filesystem::path& path, const irisel::RawError& error);

}  // namespace vantrel_core::photo
