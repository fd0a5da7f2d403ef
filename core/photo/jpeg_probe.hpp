#pragma once
// A JPEG of several arithmetic-coded scans. libjpeg keeps such a frame's coefficients whole before
// its first row, and its decoders read zeros past each scan's data, as a valid scan makes them do
// where its encoder left out the zero bytes that flat or repeating rows end with: a few bytes can
// be a flat frame of any size, and a forged frame's rows come from the same zeros. So each scan's
// data is followed to where it ends, first in the frame's top rows decoded on their own (the same
// file under a frame header of fewer rows), a taller probe each time they hold. Rows past the data
// hold where they repeat every MCU, across and down, as a flat or regular picture's do. The whole
// frame is allocated once half of it has held.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct jpeg_decompress_struct;

namespace vantrel_core::photo::codecs {

// Where the scans' data ended, in rows of the frame.
struct ScanReach {
    // The first row some scan's data doesn't reach; none when every scan's reaches the end.
    std::optional<std::uint32_t> missing_from;
};

// Reads every scan of `info` (started in buffered-image mode) into its coefficients, noting where
// each scan's decoder met the marker after its data (not the restart marker of a declared
// interval) or `broke_off` turned true (libjpeg said the data ran out or is damaged). A marker
// met in the last few rows leaves nothing to paint: the encoder's own end.
ScanReach read_scans(jpeg_decompress_struct& info, const bool& broke_off);

// Whether the rows (`stride` bytes each) from `from` on repeat every MCU down, the first of them
// MCU after MCU across but for the first and last (libjpeg's upsampling draws the edges apart).
// None when too few rows are left past `from` to tell.
std::optional<bool> repeats_below(const std::uint8_t* rows, std::size_t stride, std::uint32_t width, std::uint32_t height,
                   std::uint32_t mcu_width, std::uint32_t mcu_rows, std::uint32_t from);

enum class ScansVerdict { decode, refuse, damaged };

// `header`: the file's header read up to its first scan. Whether its whole frame may be allocated
// (`decode`), is refused because some scan's data reaches less than half of it and the rows past
// it don't repeat, or fails to decode in its top rows already.
ScansVerdict probe_scans(std::span<const std::uint8_t> file, const jpeg_decompress_struct& header);

}  // namespace vantrel_core::photo::codecs
