#pragma once
// An old-style JPEG TIFF (compression 6): libtiff reads one JPEG stream made of the
// JPEGInterchangeFormat stream, if there is one, followed by the strips or tiles, the stream's
// tables coming from the JPEGQTables, JPEGDCTables and JPEGACTables tags where it has none. Its
// decoder reads the file itself, in order: a strip can't be decoded alone from its bytes.
#include <tiffio.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrel_core::photo::tiff_old_jpeg {

// The entropy-coded bytes of that stream that the file holds: the segments before a scan
// (comments, application data, tables) count for nothing, and bytes that are both the
// interchange stream and a strip (one strip that is the whole stream, strips inside it) once.
std::uint64_t data_bytes(TIFF* tiff, std::span<const std::uint8_t> file);

// A big-endian classic TIFF ("MM") as a copy whose first directory and the values it points at
// are little-endian, its strips untouched; nothing for any other file. libtiff loses track of an
// old-style JPEG's strips in a big-endian file of 8-bit samples (the step that swaps samples
// after a decode, none for bytes, replaces the codec's own, which counts the strips read): strips
// read after the first come out of order. Read little-endian, the same JPEG data decodes in order.
std::optional<std::vector<std::uint8_t>> little_endian_copy(std::span<const std::uint8_t> file);

// A little-endian classic TIFF as the same kind of copy, big-endian; nothing for any other file.
// Through the same step, a single strip's reads go on one after the other in one stream, where
// little-endian each read starts the stream again from its top: its rows decode once, in parts.
std::optional<std::vector<std::uint8_t>> big_endian_copy(std::span<const std::uint8_t> file);

}  // namespace vantrel_core::photo::tiff_old_jpeg
