#pragma once
// Whether a JPEG's entropy-coded data can hold the frame its header declares: a decoder sizes
// its output and working memory by the frame, so a tiny file claiming a huge frame is refused
// before anything is allocated for it.
#include <bitset>
#include <cstdint>
#include <span>

#include "records/image/data_bounds.hpp"

struct jpeg_decompress_struct;
struct jpeg_common_struct;

namespace vantrel_io::preview {

// Blocks an arithmetic-coded frame may hold per bit of its data.
inline constexpr std::uint64_t largest_arithmetic_blocks_per_bit = vantrel_core::image::data_bounds::jpeg_arithmetic_blocks_per_bit;

// The entropy-coded bytes of the stream's scans after the header read so far, up to its EOI
// marker (or its end), stuffed zeros, restart markers and fill bytes left out: the segments
// between and after the scans (comments, application data, tables) and whatever follows the
// image count for nothing.
struct EntropyData {
    std::uint64_t bytes = 0;
    // Of them, those of the scans that code the DC terms first (every scan of a sequential frame).
    std::uint64_t first_dc_bytes = 0;
    // The scans, the one whose header was read among them.
    std::uint32_t scans = 0;
    // The ids of the components the scans after that one code.
    std::bitset<256> components;
};
EntropyData entropy_data(const jpeg_decompress_struct& info);

// The entropy-coded bytes of `data`, a stretch of a JPEG stream that starts inside a scan or at a
// marker, counted as entropy_data counts them.
std::uint64_t entropy_bytes(std::span<const std::uint8_t> data);

// `info`: a decompressor that has read the header up to the first scan from memory. A
// Huffman-coded block takes at least two bits in a sequential scan (its DC difference and the end
// of its block) and at least one in the first DC scan of a progressive frame; arithmetic coding
// has no such floor, and is held to largest_arithmetic_blocks_per_bit.
bool data_covers_frame(const jpeg_decompress_struct& info);

// Whether the stream holds more scans than data_bounds::jpeg_scans: "the JPEG has too many scans".
bool too_many_scans(const jpeg_decompress_struct& info);
inline constexpr const char* too_many_scans_text = "the JPEG has too many scans";

// Whether the warning libjpeg is giving says that data is missing, broken off or left over: the
// decoder goes on with grey, or with zeros after a corrupt code or a restart out of turn, or found
// bytes after a scan's data that no marker starts ("extraneous bytes before marker" the end
// marker or the next scan) that aren't padding (left_over_is_padding); before a header segment
// they stay harmless. `stream`: what the decoder reads from memory.
bool warns_of_missing_data(const jpeg_common_struct& info, std::span<const std::uint8_t> stream);

// Whether a progressive frame's scans have left some coefficient of a component unsent or
// unrefined: its detail never arrived, and libjpeg says nothing of it. Once every scan is read.
bool coefficients_missing(const jpeg_decompress_struct& info);

// Whether a sequential frame coded a component at a time has a component no scan codes (libjpeg
// shows it flat, without a word). After the header, as entropy_data.
bool components_missing(const jpeg_decompress_struct& info);

}  // namespace vantrel_io::preview
