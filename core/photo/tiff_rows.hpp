#pragma once
// What a TIFF's strips and tiles really hold: their bytes within the file, each byte once however
// many strips share it, and the rows from the top that those bytes decode, found before the
// image is allocated.
#include <tiffio.h>

#include <cstdint>
#include <span>
#include <vector>

namespace vantrel_core::photo::tiff_rows {

// Bytes of the file inside at least one strip or tile: strips that share their bytes, or overlap,
// count them once.
std::uint64_t distinct_bytes(TIFF* tiff, std::uint64_t file_size);

// How far the furthest strip or tile that begins inside the file reaches past its end (0 when
// every one ends inside it): a file cut short.
std::uint64_t reach_past_end(TIFF* tiff, std::uint64_t file_size);

// Rows [from, to) of a strip or a row of tiles, inside the file, that don't decode while rows
// after them do: shown grey, the rest of the image read on.
struct Gap {
    std::uint32_t from = 0, to = 0;
};
using Gaps = std::vector<Gap>;

// Whether rows [from, to) lie in one of `gaps`.
bool in_gap(const Gaps& gaps, std::uint32_t from, std::uint32_t to);
// The gaps from `reach` on dropped (the rows end there, before them): `reach`.
std::uint32_t rows_before_gaps(Gaps& gaps, std::uint32_t reach);

// Whether a strip or tile with bytes reaches past the file's end, or lies wholly after it: a file
// cut short, not one damaged within.
bool cut_short(TIFF* tiff, std::uint64_t file_size);

// The rows from the top that the bytes really in `file` decode, each strip or tile decoded alone
// from a copy of its bytes cut at the file's end, into a buffer that starts at what those bytes
// can make at the coding's largest `ratio` (samples as stored per coded byte) and grows with what
// decodes, never beyond `largest_buffer` (past it, no rows): the first that fails, or whose data
// ends early (`data_ended`, set by libtiff's warnings), ends them. In a strip that breaks off, the
// rows before the break count. With `gaps`, a strip or row of tiles that lies within the file and
// doesn't decode whole is a gap there, and the rows after it are counted on; the rows returned
// then reach to the end of the last that decodes, the gaps inside them.
std::uint32_t decodable(TIFF* tiff, std::span<const std::uint8_t> file, bool& data_ended, std::uint64_t largest_buffer,
                        std::uint64_t ratio, Gaps* gaps = nullptr);

}  // namespace vantrel_core::photo::tiff_rows
